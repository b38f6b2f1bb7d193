// The decoding worker for JPEG files only: started by the program with its
// socket as descriptor 3.
#include "imaging/workers/JpegWorker.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    // corvelune-jpeg-decoder SOCKET
    if (argc != 2)
        return 2;
    runJpegWorker(std::atoi(argv[1]));
}
