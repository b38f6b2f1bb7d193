/*
 * Compares what a call threw with the expected kind and message, and words any difference with
 * readable type names.
 */
#include "tests/support/ExpectError.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>

std::string kindName(std::type_index kind)
{
    if (kind == typeid(void))
        return "nothing";
    int status = 0;
    // The demangled name is allocated with malloc, so it must be released with std::free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(kind.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : kind.name();
}

Check errorCheck(const Thrown& thrown, std::type_index kind, std::string_view message)
{
    // The kinds must be identical, so a derived error fails.
    if (thrown.kind == kind && thrown.message == message)
        return Check::pass();
    std::string diagnostic = "threw " + kindName(thrown.kind);
    if (thrown.kind != typeid(void))
        diagnostic += " \"" + thrown.message + "\"";
    return Check::fail(diagnostic + ", expected " + kindName(kind) + " \"" + std::string(message) + "\"");
}
