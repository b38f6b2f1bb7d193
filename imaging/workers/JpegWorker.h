#pragma once

// The worker for JPEG files only (corvelune-jpeg-decoder): libjpeg and
// Little CMS are all it loads, so that it is ready a few milliseconds after
// it starts. It gives what the worker of every kind gives for a JPEG file,
// pixel for pixel: the decoded raster in Opened mode (turned upright, its
// colours brought to sRGB), the coded stream and its facts in Picture mode,
// and the reduced preview first when one is asked.
[[noreturn]] void runJpegWorker(int socket);
