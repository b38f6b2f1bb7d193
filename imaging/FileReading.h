#pragma once

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

// Reads a whole file; fails with EFOpenError ("Impossible d'ouvrir le fichier
// <path>") when it cannot be opened or read.
std::vector<std::uint8_t> readWholeFile(const std::string& path);
[[noreturn]] void throwCannotOpen(const std::string& path);
QByteArray readWholeFileBytes(const std::string& path);
