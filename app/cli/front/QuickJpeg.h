#pragma once

#include "app/cli/CommandLine.h"

// The jpeg command for JPEG files, without Qt: each file read by a worker
// for JPEG files only and written as Enregistrer writes it, byte for byte
// what the windows' own conversion writes. Returns the number of files that
// failed.
int runQuickJpeg(const CliRequest& request);

// Whether the quick command does all that the request asks.
bool quickJpegServes(const CliRequest& request);
