/*
 * Cuts the extension from a path as written, then compares it in lower case to recognise JPEG
 * names.
 */
#include "imaging/plain/PictureExtensions.h"

#include <algorithm>
#include <cctype>

std::string pictureExtensionOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot + 1);
}

bool isJpegExtension(const std::string& extension)
{
    std::string lower = extension;
    // Takes unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower == "jpg" || lower == "jpeg";
}
