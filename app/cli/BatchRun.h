#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The work on files[index]; an exception ends that file only.
using FileJob = std::function<void(std::size_t index)>;

// Runs the job on every file, on up to `jobs` threads at a time, each file
// taken once. A failed file prints its French message in the window's words
// (common/ErrorWords.h), after the file name, on the standard error; an
// abort fails its file without a word. The others go on. When the standard error is a
// terminal, a line per finished file tells which one it was and how long it
// took; one summary line ends the run. Returns the number of files that failed.
int runBatch(const std::vector<std::string>& files, int jobs, const FileJob& job);

// The number of processors this process may run on.
int availableCores();
