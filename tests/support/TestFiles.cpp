/*
 * Reads and writes whole files for tests, in a standard and a Qt form. Readers turn a failure into
 * an empty result, while writers throw.
 */
#include "tests/support/TestFiles.h"

#include <QFile>

#include <fstream>
#include <sstream>
#include <stdexcept>

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // The stream buffers its output, so a full disk may show only on flush; left to the
    // destructor, the error would be lost.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure, as does the -1 that QFile gives on an error.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QString makeSizedFile(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        throw std::runtime_error("cannot make " + path.toStdString());
    return path;
}
