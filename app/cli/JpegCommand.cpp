#include "app/cli/BatchRun.h"
#include "app/cli/Commands.h"
#include "app/cli/OpenedSource.h"

#include "common/Errors.h"
#include "imaging/JpegImage.h"
#include "imaging/Rendering.h"
#include "imaging/SaveProposal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <sys/stat.h>

namespace {

// Where Enregistrer would propose to write the file: the source's name with
// ".jpg", in its folder or in the one given.
std::string targetOf(const std::string& file, const std::string& outputFolder)
{
    const QString source = QFile::decodeName(file.c_str());
    const QString folder = outputFolder.empty() ? proposedFolder(source) : QFile::decodeName(outputFolder.c_str());
    const QString name = proposedName(source, QStringLiteral(".jpg"));
    if (folder.isEmpty())
        return QFile::encodeName(name).toStdString();
    return QFile::encodeName(folder.endsWith(u'/') ? folder + name : folder + u'/' + name).toStdString();
}

// The same file named two ways comes out the same.
QString sameFileKey(const std::string& path)
{
    return QDir::cleanPath(QFileInfo(QFile::decodeName(path.c_str())).absoluteFilePath());
}

bool entryExists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

int runJpegCommand(const CliRequest& request)
{
    // Two sources with one target (a.png and a.tga, or a file given twice)
    // would race for it: the first on the command line keeps it.
    struct Target {
        std::string path;
        std::string claimedBy;  // the earlier source with the same target
    };
    std::vector<Target> targets;
    std::map<QString, std::size_t> claims;
    for (std::size_t i = 0; i < request.files.size(); ++i) {
        Target target{targetOf(request.files[i], request.outputFolder), {}};
        const auto [claim, fresh] = claims.emplace(sameFileKey(target.path), i);
        if (!fresh)
            target.claimedBy = request.files[claim->second];
        targets.push_back(std::move(target));
    }

    const int jobs = request.jobs > 0 ? request.jobs : availableCores();
    return runBatch(request.files, jobs, [&](std::size_t index) {
        const Target& target = targets[index];
        if (!target.claimedBy.empty())
            throw EFCreateError("Le fichier " + target.path + " est déjà la cible de " + target.claimedBy);
        if (!request.force && entryExists(target.path))
            throw EFCreateError("Le fichier " + target.path + " existe déjà (--force pour le remplacer)");
        const Picture source = openedSource(request.files[index]);
        TJPEGImage jpeg = jpegOnWhite(source, request.quality);
        jpeg.saveToFile(target.path);
    });
}
