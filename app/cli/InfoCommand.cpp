/*
 * Prints the facts about a picture on the standard output, through runBatch so that a failure is
 * caught, reported and counted as for the other commands. One job keeps the work on the calling
 * thread.
 */
#include "app/cli/BatchRun.h"
#include "app/cli/Commands.h"
#include "app/cli/OpenedSource.h"

#include "imaging/FileFacts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int runInfoCommand(const CliRequest& request)
{
    return runBatch(request.files, 1, [&](std::size_t index) {
        const std::string& file = request.files[index];
        const Picture source = openedSource(file);
        // The dialog is told the full name the open dialog confirmed.
        const QString fileName = QDir::cleanPath(QFileInfo(QFile::decodeName(file.c_str())).absoluteFilePath());
        const FileFacts facts = fileFactsOf(fileName, QSize(source.width(), source.height()));
        // Gathered first and written in one call, so a failure while the lines are built leaves no
        // partial output.
        std::string lines;
        for (const auto& [caption, value] : factLines(facts))
            lines += (caption + QStringLiteral(": ") + value + u'\n').toStdString();
        std::fputs(lines.c_str(), stdout);
    });
}
