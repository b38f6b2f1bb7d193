/*
 * Decides where each JPEG goes and refuses targets that clash. jpegTargets runs once over the
 * whole list and records clashes without throwing; checkJpegTarget throws later, inside the file's
 * own job, so that only that file fails.
 */
#include "app/cli/JpegTargets.h"

#include "common/Errors.h"
#include "imaging/plain/SaveNames.h"

#include <map>
#include <sys/stat.h>

namespace {

std::string targetOf(const std::string& file, const std::string& outputFolder)
{
    const std::string folder = outputFolder.empty() ? proposedFolderOf(file) : outputFolder;
    const std::string name = proposedNameOf(file, ".jpg");
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

bool entryExists(const std::string& path)
{
    // lstat does not follow links, so a symbolic link counts as an entry even when what it points
    // to is gone.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

std::vector<JpegTarget> jpegTargets(const CliRequest& request)
{
    std::vector<JpegTarget> targets;
    std::map<std::string, std::size_t> claims;
    for (std::size_t i = 0; i < request.files.size(); ++i) {
        JpegTarget target{targetOf(request.files[i], request.outputFolder), {}};
        // The same file named two ways comes out the same.
        const auto [claim, fresh] = claims.emplace(cleanAbsolutePath(target.path), i);
        if (!fresh)
            target.claimedBy = request.files[claim->second];
        targets.push_back(std::move(target));
    }
    return targets;
}

void checkJpegTarget(const JpegTarget& target, const CliRequest& request)
{
    // Tested apart from --force, which does not lift it: two jobs must not write the same path.
    if (!target.claimedBy.empty())
        throw EFCreateError("Le fichier " + target.path + " est déjà la cible de " + target.claimedBy);
    if (!request.force && entryExists(target.path))
        throw EFCreateError("Le fichier " + target.path + " existe déjà (--force pour le remplacer)");
}
