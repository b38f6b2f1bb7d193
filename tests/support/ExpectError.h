#pragma once

#include "tests/support/Check.h"

#include <exception>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

// What a call threw: the dynamic type of the error (typeid(void) when it
// threw nothing) and its message.
struct Thrown {
    std::type_index kind = typeid(void);
    std::string message;
};

// Stands for a thrown object that is no std::exception.
struct UnknownError {};

template <class Call>
Thrown whatThrows(Call&& call)
{
    try {
        std::forward<Call>(call)();
    } catch (const std::exception& error) {
        return {typeid(error), error.what()};
    } catch (...) {
        return {typeid(UnknownError), {}};
    }
    return {};
}

// The readable name of an error kind ("EPdfInvalidValue").
std::string kindName(std::type_index kind);

// Whether what was thrown is an error of exactly that kind with exactly that
// message.
Check errorCheck(const Thrown& thrown, std::type_index kind, std::string_view message);

// Passes when the call throws an error of kind E itself, not of a kind
// derived from it, with the message byte for byte:
//   EXPECT_CHECK(expectError<EPdfInvalidOperation>([&] { doc.GetRoot(); }, "GetRoot --..."));
template <class E, class Call>
Check expectError(Call&& call, std::string_view message)
{
    return errorCheck(whatThrows(std::forward<Call>(call)), typeid(E), message);
}
