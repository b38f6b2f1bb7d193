#include "imaging/decoding/SharedPicture.h"

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kAllSeals = F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;

struct Mapping {
    void* address;
    std::size_t length;
};

void unmap(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    ::munmap(mapping->address, mapping->length);
    delete mapping;
}

} // namespace

int sealedPictureMemory(const QImage& raster, const std::vector<std::uint8_t>& coded, DecodedPicture& picture)
{
    picture.hasRaster = !raster.isNull();
    picture.width = raster.width();
    picture.height = raster.height();
    picture.imageFormat = picture.hasRaster ? std::uint32_t(raster.format()) : 0;
    picture.bytesPerLine = picture.hasRaster ? raster.bytesPerLine() : 0;
    const QList<QRgb> colours = raster.colorTable();
    picture.colourCount = picture.hasRaster ? std::uint32_t(colours.size()) : 0;
    picture.codedBytes = std::int64_t(coded.size());
    if (!picture.hasRaster)
        picture.width = picture.height = 0;

    const std::int64_t size = sharedBytesNeeded(picture);
    const int fd = ::memfd_create("corvelune-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return -1;
    if (size > 0) {
        void* address = ::ftruncate(fd, size) == 0
                            ? ::mmap(nullptr, std::size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                            : MAP_FAILED;
        if (address == MAP_FAILED) {
            ::close(fd);
            return -1;
        }
        auto* out = static_cast<std::uint8_t*>(address);
        if (picture.hasRaster) {
            const std::size_t rows = std::size_t(picture.bytesPerLine) * std::size_t(picture.height);
            std::memcpy(out, raster.constBits(), rows);
            out += rows;
            for (QRgb colour : colours) {
                const std::uint32_t entry = colour;
                std::memcpy(out, &entry, 4);
                out += 4;
            }
        }
        if (!coded.empty())
            std::memcpy(out, coded.data(), coded.size());
        ::munmap(address, std::size_t(size));
    }
    if (::fcntl(fd, F_ADD_SEALS, kAllSeals) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<SharedPicture> mapSharedPicture(int memfd, const DecodedPicture& picture)
{
    struct stat status;
    if (::fcntl(memfd, F_GET_SEALS) != kAllSeals || ::fstat(memfd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const std::int64_t needed = sharedBytesNeeded(picture);
    if (status.st_size < needed || status.st_size > needed + 4096)
        return std::nullopt;
    SharedPicture shared;
    if (needed == 0)
        return shared;
    void* address = ::mmap(nullptr, std::size_t(needed), PROT_READ, MAP_SHARED, memfd, 0);
    if (address == MAP_FAILED)
        return std::nullopt;
    const auto* bytes = static_cast<const std::uint8_t*>(address);
    const std::size_t rows = picture.hasRaster ? std::size_t(picture.bytesPerLine) * std::size_t(picture.height) : 0;
    QList<QRgb> colours;
    for (std::uint32_t i = 0; i < picture.colourCount; ++i) {
        std::uint32_t entry;
        std::memcpy(&entry, bytes + rows + i * 4, 4);
        colours.append(entry);
    }
    const std::uint8_t* coded = bytes + rows + picture.colourCount * 4;
    shared.coded.assign(coded, coded + picture.codedBytes);
    if (!picture.hasRaster) {
        ::munmap(address, std::size_t(needed));
        return shared;
    }
    auto* mapping = new Mapping{address, std::size_t(needed)};
    shared.raster = QImage(bytes, picture.width, picture.height, qsizetype(picture.bytesPerLine),
                           static_cast<QImage::Format>(picture.imageFormat), unmap, mapping);
    if (shared.raster.isNull()) {
        unmap(mapping);
        return std::nullopt;
    }
    if (!colours.isEmpty())
        shared.raster.setColorTable(colours);
    else if (shared.raster.format() == QImage::Format_Indexed8 || shared.raster.format() == QImage::Format_Mono
             || shared.raster.format() == QImage::Format_MonoLSB)
        return std::nullopt;
    return shared;
}
