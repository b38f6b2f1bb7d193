#include "imaging/readers/ReaderModules.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>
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

std::string readerModuleFile(const char* name)
{
    for (const std::string& folder : {installedModuleFolder(), std::string(CORVELUNE_MODULES_BUILT) + "/"})
        if (folder.size() > 1 && ::access((folder + name).c_str(), F_OK) == 0)
            return folder + name;
    return {};
}

void* readerModuleEntry(const char* module, const char* symbol)
{
    for (const std::string& folder : {installedModuleFolder(), std::string(CORVELUNE_MODULES_BUILT) + "/"}) {
        if (folder.size() <= 1)
            continue;
        if (void* loaded = ::dlopen((folder + module).c_str(), RTLD_NOW | RTLD_LOCAL))
            if (void* entry = ::dlsym(loaded, symbol))
                return entry;
    }
    std::fprintf(stderr, "corvelune: the module %s cannot be loaded: %s\n", module, ::dlerror());
    return nullptr;
}
