/*
 * Loads whole files into memory, using one template for both container types. A failure to open
 * and a failure to read end in the same error.
 */
#include "imaging/FileReading.h"

#include "common/Errors.h"

#include <QFile>

void throwCannotOpen(const std::string& path)
{
    throw EFOpenError("Impossible d'ouvrir le fichier " + path);
}

namespace {

// Opens and reads into any byte container with resize() and data().
template <typename Bytes>
Bytes readInto(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throwCannotOpen(path);
    const qint64 size = file.size();
    Bytes bytes;
    bytes.resize(static_cast<decltype(bytes.size())>(size));
    qint64 done = 0;
    // One read may give fewer bytes than asked, so reading resumes at done. Getting nothing before
    // size is reached, as when the file has shrunk meanwhile, is a failure.
    while (done < size) {
        const qint64 n = file.read(reinterpret_cast<char*>(bytes.data()) + done, size - done);
        if (n <= 0)
            throwCannotOpen(path);
        done += n;
    }
    return bytes;
}

} // namespace

std::vector<std::uint8_t> readWholeFile(const std::string& path)
{
    return readInto<std::vector<std::uint8_t>>(path);
}

QByteArray readWholeFileBytes(const std::string& path)
{
    return readInto<QByteArray>(path);
}
