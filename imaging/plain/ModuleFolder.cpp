#include "imaging/plain/ModuleFolder.h"

#include <unistd.h>

namespace {

// The folder of the running program, ending with '/'; empty when unknown.
std::string programFolder()
{
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return {};
    const std::string path(self, std::size_t(length));
    return path.substr(0, path.find_last_of('/') + 1);
}

} // namespace

std::vector<std::string> moduleFolders()
{
    // The installed module folder seen from a program in the installed
    // programs' folder, and from one that lives in the module folder itself
    // (the workers, the batch program of every command).
    const std::string program = programFolder();
    std::vector<std::string> folders;
    if (!program.empty()) {
        folders.push_back(program + CORVELUNE_MODULES_FROM_PROGRAM + "/");
        folders.push_back(program);
    }
    if (std::string(CORVELUNE_MODULES_BUILT).size() > 0)
        folders.push_back(std::string(CORVELUNE_MODULES_BUILT) + "/");
    return folders;
}

std::string moduleFolderFile(const char* name)
{
    for (const std::string& folder : moduleFolders())
        if (::access((folder + name).c_str(), F_OK) == 0)
            return folder + name;
    return {};
}
