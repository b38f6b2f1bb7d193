#pragma once

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

// A whole file's bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);
QByteArray readFile(const QString& path);

// Writes a whole file; throws std::runtime_error when it cannot, so that the
// test fails where the fixture is missing rather than later.
void writeFile(const std::filesystem::path& path, std::string_view bytes);
void writeFile(const QString& path, const QByteArray& bytes);

// Makes a file of `size` zero bytes, sparse (a 5 GiB one costs nothing);
// gives its path.
QString makeSizedFile(const QString& path, qint64 size);
