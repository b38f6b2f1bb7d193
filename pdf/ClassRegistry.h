#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

// A registry of classes by name over a constant table: each entry holds a
// name and the function that makes an object of the class.

enum class NameMatch { Exact, IgnoreCase };

template <class Maker>
struct ClassEntry {
    std::string_view name;
    Maker make;
};

inline bool sameName(std::string_view a, std::string_view b, NameMatch match)
{
    if (match == NameMatch::Exact)
        return a == b;
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The first entry registered under the name, or nothing.
template <class Maker, std::size_t N>
const ClassEntry<Maker>* findClass(const std::array<ClassEntry<Maker>, N>& table, std::string_view name,
                                    NameMatch match)
{
    for (const auto& entry : table)
        if (sameName(entry.name, name, match))
            return &entry;
    return nullptr;
}
