#pragma once

#include "tests/support/Check.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

// What an outside program did: its exit code (-1 when it could not start,
// was killed or ran out of time) and what it wrote on its two outputs.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

struct ToolOptions {
    std::string input;                      // fed on its standard input
    int timeoutMs = 120000;                 // then it is killed
    std::vector<std::string> environment;   // "NAME=value", over the test's own
    // Called every few milliseconds until the program ends: a Qt test passes
    // its event loop here when it may itself be the other side of the
    // exchange (the clipboard owner xclip asks).
    std::function<void()> whileWaiting;
};

// Runs a program, found on the PATH, with its arguments; no shell. The run
// ends when the program exits, even if a child it left behind keeps its
// outputs open.
ToolRun runTool(const std::vector<std::string>& command, const ToolOptions& options = {});

// Runs a command line through sh -c.
ToolRun runShell(const std::string& commandLine, const ToolOptions& options = {});

// A path quoted for a shell command line.
std::string shellQuoted(const std::string& text);

// Runs a shell command line in which %IN and %OUT stand for two paths
// (quoted for the shell); passes when it exits with 0, else gives the command
// and what it wrote on its standard error.
Check converted(std::string command, const std::string& in, const std::string& out);
Check converted(const QString& command, const QString& in, const QString& out);
