// Writes the bash completion of corvelune-cli from its template, with the
// extensions of the reader registry in place of @PICTURE_EXTENSIONS@, so
// that the completion offers exactly the files the program reads.
#include "imaging/readers/PictureReaders.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::string extensions;
    for (const std::string& extension : pictureReaderExtensions())
        extensions += (extensions.empty() ? "" : " ") + extension;

    std::string completion = text.str();
    const std::string mark = "@PICTURE_EXTENSIONS@";
    const auto at = completion.find(mark);
    if (at == std::string::npos) {
        std::cerr << argv[1] << ": no " << mark << "\n";
        return 1;
    }
    completion.replace(at, mark.size(), extensions);
    std::ofstream out(argv[2]);
    out << completion;
    return out.good() ? 0 : 1;
}
