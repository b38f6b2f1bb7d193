/*
 * Scans the process's status file under /proc for a line starting with the field name and its
 * colon; an unreadable file simply has no lines.
 */
#include "tests/support/ProcessStatus.h"

#include <fstream>

std::string statusLine(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return line;
    return {};
}
