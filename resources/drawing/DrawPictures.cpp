// Draws the windows' SVG pictures at the sizes the windows show them, with
// the program's own drawing code, into files that the build compiles into the
// program's resources (see widgets/SvgDrawings.h):
//   corvelune_draw_pictures OUTPUT_FOLDER RESOURCE_FOLDER PATH@WxH...
// writes RESOURCE_FOLDER/PATH drawn at W x H into OUTPUT_FOLDER/PATH@WxH.
#include "widgets/SvgDrawings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "corvelune_draw_pictures OUTPUT_FOLDER RESOURCE_FOLDER PATH@WxH...\n");
        return 2;
    }
    const QDir output(arguments[1]);
    const QDir resources(arguments[2]);
    static const QRegularExpression kDrawing(QStringLiteral("^(.+)@([0-9]+)x([0-9]+)$"));
    for (const QString& wanted : arguments.mid(3)) {
        const QRegularExpressionMatch match = kDrawing.match(wanted);
        const QString source = resources.filePath(match.captured(1));
        if (!match.hasMatch() || !QFileInfo::exists(source)) {
            std::fprintf(stderr, "corvelune_draw_pictures: no picture %s\n", qPrintable(wanted));
            return 1;
        }
        const QSize size(match.captured(2).toInt(), match.captured(3).toInt());
        const QString target = output.filePath(wanted);
        QDir().mkpath(QFileInfo(target).path());
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(drawnPictureBytes(svgDrawing(source, size))) < 0 || !file.flush()) {
            std::fprintf(stderr, "corvelune_draw_pictures: cannot write %s\n", qPrintable(target));
            return 1;
        }
    }
    return 0;
}
