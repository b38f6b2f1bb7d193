/*
 * Derives the folder and name a save proposes, and normalises paths, by working on the text of the
 * path. Only the current folder is asked of the system, for relative paths.
 */
#include "imaging/plain/SaveNames.h"

#include <algorithm>
#include <climits>
#include <unistd.h>
#include <vector>

std::string proposedFolderOf(const std::string& currentFileName)
{
    const auto slash = currentFileName.rfind('/');
    if (slash == std::string::npos)
        return {};
    // A file directly under the root would otherwise give an empty folder, which means none.
    return slash == 0 ? std::string("/") : currentFileName.substr(0, slash);
}

std::string proposedNameOf(const std::string& currentFileName, const std::string& extension)
{
    const auto slash = currentFileName.rfind('/');
    const std::string name = slash == std::string::npos ? currentFileName : currentFileName.substr(slash + 1);
    // A picture that came from no file (pasted) gets a visible name, not a
    // bare extension that would make a hidden file.
    if (name.empty())
        return "image" + extension;
    const auto dot = name.rfind('.');
    // Only the last extension goes: "photo.v2.png" with ".jpg" gives "photo.v2.jpg".
    return (dot == std::string::npos ? name : name.substr(0, dot)) + extension;
}

std::string cleanAbsolutePath(const std::string& path)
{
    std::string absolute = path;
    if (path.empty() || path[0] != '/') {
        char folder[PATH_MAX];
        absolute = (::getcwd(folder, sizeof folder) ? std::string(folder) : std::string()) + "/" + path;
    }
    std::vector<std::string> parts;
    std::size_t at = 0;
    // "/a/./b//../c" leaves the parts a and c, hence "/a/c". A ".." at the root is dropped.
    while (at <= absolute.size()) {
        const std::size_t next = std::min(absolute.find('/', at), absolute.size());
        const std::string part = absolute.substr(at, next - at);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        // After the last part this steps past the end, which stops the loop.
        at = next + 1;
    }
    std::string clean;
    for (const std::string& part : parts)
        clean += "/" + part;
    return clean.empty() ? std::string("/") : clean;
}
