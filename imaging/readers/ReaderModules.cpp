/*
 * Locates files in the module folders and resolves entry points from the shared libraries there.
 */
#include "imaging/readers/ReaderModules.h"

#include "imaging/plain/ModuleFolder.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>

std::string readerModuleFile(const char* name)
{
    return moduleFolderFile(name);
}

void* readerModuleEntry(const char* module, const char* symbol)
{
    for (const std::string& folder : moduleFolders()) {
        // A module without the symbol does not end the search. Loaded modules are not closed, so
        // the returned entry stays usable.
        if (void* loaded = ::dlopen((folder + module).c_str(), RTLD_NOW | RTLD_LOCAL))
            if (void* entry = ::dlsym(loaded, symbol))
                return entry;
    }
    std::fprintf(stderr, "corvelune: the module %s cannot be loaded: %s\n", module, ::dlerror());
    return nullptr;
}
