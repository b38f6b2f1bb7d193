// A decoding worker with one more reader, of ".fault" files, that misbehaves
// as the file's first word says: what a decoder taken over by a hostile file
// could do. Built only for the tests.
#include "common/Errors.h"
#include "imaging/Bitmap.h"
#include "imaging/RasterLimits.h"
#include "imaging/workers/DecodeProtocol.h"
#include "imaging/decoding/DecoderWorker.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <string>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// A worker's words never reach the program: a refused call comes back as a
// picture errno pixels wide and 7 high, a permitted one as a failure.
std::unique_ptr<Graphic> reportCall(int result)
{
    if (result >= 0)
        throw EInvalidGraphic("Image PNG incorrecte");
    QImage image(errno, 7, QImage::Format_RGB32);
    image.fill(Qt::red);
    return std::make_unique<Bitmap>(image);
}

std::unique_ptr<Graphic> misbehave(const QByteArray& bytes)
{
    const std::string order = bytes.left(bytes.indexOf('\n')).toStdString();
    if (order == "crash")
        std::raise(SIGSEGV);
    if (order == "abort")
        std::abort();
    if (order == "slow")
        declareRaster(6000, 4000);
    if (order == "loop" || order == "slow")
        for (;;)
            asm volatile("");
    if (order == "allocate") {
        std::vector<char*> blocks;
        for (;;) {
            char* block = static_cast<char*>(std::malloc(16 << 20));
            if (block)
                std::memset(block, 1, 16 << 20);
            blocks.push_back(block);
        }
    }
    if (order == "open")
        return reportCall(::open("/etc/hostname", O_RDONLY));
    if (order == "create")
        return reportCall(::open("/tmp/corvelune-fault-created", O_WRONLY | O_CREAT, 0600));
    if (order == "connect") {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        if (s < 0)
            return reportCall(s);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(80);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return reportCall(::connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to));
    }
    if (order == "exec") {
        char* const argv[] = {const_cast<char*>("/bin/true"), nullptr};
        return reportCall(::execve("/bin/true", argv, nullptr));
    }
    if (order == "nonsense") {
        // Says it decoded, with a raster far bigger than the memory it hands over.
        DecodedPicture picture;
        picture.kind = DecodedKind::Bitmap;
        picture.hasRaster = true;
        picture.width = picture.height = 4096;
        picture.imageFormat = 4;  // RGB32
        picture.bytesPerLine = 4096 * 4;
        const int memfd = ::memfd_create("small", MFD_ALLOW_SEALING);
        ::ftruncate(memfd, 4096);
        ::fcntl(memfd, F_ADD_SEALS, F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE);
        sendDecodeMessage(3, encodeDecoded(picture), memfd);
        for (;;)
            ::pause();
    }
    if (order == "garbage") {
        DecodeMessage message;
        message.fill(0x5a);
        sendDecodeMessage(3, message);
        for (;;)
            ::pause();
    }
    if (order == "words")
        throw EInvalidGraphic("Votre compte est bloqué : appelez le 01 23 45 67 89");
    if (order == "lie") {
        DecodeFailure failure;
        failure.text = 100000;
        sendDecodeMessage(3, encodeFailure(failure));
        for (;;)
            ::pause();
    }
    if (order == "exit")
        ::_exit(0);
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::green);
    return std::make_unique<Bitmap>(image);
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// The faults are made on purpose: a crash must end the worker by its signal
// and an endless allocation must fail, as in an ordinary build, not stop at a
// sanitizer's report.
extern "C" const char* __asan_default_options()
{
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0:allocator_may_return_null=1";
}
#endif

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    registerWorkerOnlyReader("fault", misbehave);
    runDecoderWorker(std::atoi(argv[1]));
}
