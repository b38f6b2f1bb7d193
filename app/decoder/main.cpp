// The decoding worker: started by the program with its socket as descriptor 3.
#include "imaging/decoding/DecoderWorker.h"

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    // corvelune-decoder SOCKET [jpeg]
    if (argc != 2 && !(argc == 3 && std::strcmp(argv[2], "jpeg") == 0))
        return 2;
    runDecoderWorker(std::atoi(argv[1]), argc == 3);
}
