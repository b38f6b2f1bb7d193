// The decoding worker for files of every kind: started by the program with
// its socket as descriptor 3.
#include "imaging/decoding/DecoderWorker.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    // corvelune-decoder SOCKET
    if (argc != 2)
        return 2;
    runDecoderWorker(std::atoi(argv[1]));
}
