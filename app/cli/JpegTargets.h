#pragma once

#include "app/cli/CommandLine.h"

#include <string>
#include <vector>

// Where the jpeg command writes each file: where Enregistrer would propose,
// the source's name with ".jpg" in its folder or in the one given.
struct JpegTarget {
    std::string path;
    std::string claimedBy;  // the earlier source with the same target, if any
};

// Two sources with one target (a.png and a.tga, or a file given twice)
// would race for it: the first on the command line keeps it.
std::vector<JpegTarget> jpegTargets(const CliRequest& request);

// Fails with EFCreateError when the target is another source's, or exists
// and the request does not force its replacement.
void checkJpegTarget(const JpegTarget& target, const CliRequest& request);

// The namespace warning of the batch program, said once.
inline constexpr const char* kNoNamespacesWarning =
    "corvelune-cli : le noyau refuse de nouveaux espaces de noms (utilisateur et réseau) ; les images sont "
    "décodées sous le seul filtre d'appels système\n";
