#include "imaging/plain/ModuleFolder.h"

#include <unistd.h>

namespace {

// The folder of the modules beside the installed program; empty when unknown.
std::string installedModuleFolder()
{
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return {};
    const std::string path(self, std::size_t(length));
    return path.substr(0, path.find_last_of('/') + 1) + CORVELUNE_MODULES_FROM_PROGRAM + "/";
}

} // namespace

std::vector<std::string> moduleFolders()
{
    std::vector<std::string> folders;
    for (const std::string& folder : {installedModuleFolder(), std::string(CORVELUNE_MODULES_BUILT) + "/"})
        if (folder.size() > 1)
            folders.push_back(folder);
    return folders;
}

std::string moduleFolderFile(const char* name)
{
    for (const std::string& folder : moduleFolders())
        if (::access((folder + name).c_str(), F_OK) == 0)
            return folder + name;
    return {};
}
