#pragma once

#include <string>
#include <sys/types.h>

// The line of /proc/<pid>/status that names the field ("Seccomp:\t2"), or
// nothing once the process is gone.
std::string statusLine(pid_t pid, const std::string& field);
