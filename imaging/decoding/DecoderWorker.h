#pragma once

#include "imaging/Graphic.h"

#include <QByteArray>

#include <memory>

// The decoding worker's side: the program that runs it (corvelune-decoder)
// is this function. It loads every decoder and plug-in, enters the sandbox
// (DecoderSandbox.h), says it is ready, then answers one request after
// another on the socket until the program closes it.
// Files of every kind; those of JPEG files only have a program of their own
// (imaging/workers/JpegWorker.h).
[[noreturn]] void runDecoderWorker(int socket);

// A reader of an extension that only a test worker knows, registered before
// runDecoderWorker.
using WorkerOnlyReader = std::unique_ptr<Graphic> (*)(const QByteArray& bytes);
void registerWorkerOnlyReader(const char* extension, WorkerOnlyReader reader);
