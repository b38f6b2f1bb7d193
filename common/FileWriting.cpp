#include "common/FileWriting.h"

#include "common/Errors.h"
#include "common/FileReplacement.h"

#include <cerrno>
#include <unistd.h>

namespace {

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

void writeFileAtomically(const std::string& path, const void* data, std::size_t size)
{
    FileReplacement file(path);
    if (!writeAll(file.descriptor(), static_cast<const char*>(data), size))
        throw EFCreateError("Impossible de créer le fichier " + path);
    file.commit();
}
