#pragma once

#include <cstddef>
#include <string>

// Writes a file whole or not at all: the bytes go to a temporary file in the
// target's folder, which is then renamed over the target. On failure the old
// file is left as it was, no partial file stays behind, and EFCreateError
// ("Impossible de créer le fichier <path>") is raised.
void writeFileAtomically(const std::string& path, const void* data, std::size_t size);
