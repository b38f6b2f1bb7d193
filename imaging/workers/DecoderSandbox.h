#pragma once

#include <cstdint>

// The confinement of a decoding worker, entered after every decoder and
// plug-in is loaded and before a byte of any file is read.

// New user and network namespaces: no network at all, and no rights over
// anything of the user's outside. Must run before any thread starts; false
// where the kernel does not allow it.
bool enterNamespaces();

// No new privileges, no core file, few descriptors, then a
// seccomp filter that lets through only what decoding needs: reading and
// writing descriptors already open, memory, threads, clocks, memfds, the
// worker's own limits. Every other call (open, execve, socket, connect,
// ptrace, ...) fails with EPERM. False when the filter cannot be loaded.
bool lockDown();

// The soft limits of address space and CPU time for the job in hand; the
// hard limits set by lockDown() stay above them.
void setJobLimits(std::int64_t addressSpaceBytes, std::int64_t cpuSeconds);

// The address space and the CPU time the worker uses now.
std::int64_t addressSpaceInUse();
std::int64_t cpuSecondsUsed();
