#pragma once

#include <functional>
#include <string>
#include <vector>

// Clocks, child processes, files and memory for the benchmarks.

// Seconds on the monotonic clock.
double nowSeconds();
// Nanoseconds on the real-time clock, which a child can read too.
long long realTimeNanoseconds();

// Runs a program (found on PATH) to its end, its output to /dev/null unless
// `output` names a file; returns its wall time in seconds, or a negative
// number when it failed.
double runTimed(const std::vector<std::string>& command, const std::string& output = {});
// The same, with the largest resident size the program or any process it
// waited for reached (wait4's maximum; kilobytes); seconds negative when it failed.
struct ChildMeasure {
    double seconds = -1;
    long peakKb = 0;
};
ChildMeasure runMeasured(const std::vector<std::string>& command);
// Runs a program and returns what it printed, or nothing when it failed.
std::string runCaptured(const std::vector<std::string>& command);
// A shell command line, timed.
double runShellTimed(const std::string& line);

double median(std::vector<double> values);
// The shortest of runs timings of an action, in seconds.
double bestSeconds(int runs, const std::function<void()>& action);

// Kilobytes from /proc/self/status ("VmRSS", "VmHWM").
long statusKb(const char* key);
// Starts counting the peak resident size again from the current size.
void resetPeakMemory();

// Writes bytes to a new file and syncs it: what a plain write of a file
// costs. A failure ends the benchmark.
void writeAndSync(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
