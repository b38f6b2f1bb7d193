#pragma once

#include "imaging/Graphic.h"

#include <QByteArray>

#include <memory>

// The decoding worker's side: the program that runs it (corvelune-decoder)
// is this function. It loads every decoder and plug-in, enters the sandbox
// (DecoderSandbox.h), says it is ready, then answers one request after
// another on the socket until the program closes it.
// A worker for JPEG files only loads nothing more than the program itself
// holds: it is ready sooner, for the file handed to the program at its start.
[[noreturn]] void runDecoderWorker(int socket, bool jpegOnly = false);

// A reader of an extension that only a test worker knows, registered before
// runDecoderWorker.
using WorkerOnlyReader = std::unique_ptr<Graphic> (*)(const QByteArray& bytes);
void registerWorkerOnlyReader(const char* extension, WorkerOnlyReader reader);
