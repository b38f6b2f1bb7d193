#pragma once

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs a shell command line in which %IN and %OUT stand for the two paths;
// returns whether it exited with 0.
inline bool runTool(QString command, const QString& in, const QString& out, QString* errors = nullptr)
{
    command.replace("%IN", "'" + in + "'").replace("%OUT", "'" + out + "'");
    QProcess process;
    process.start("sh", {"-c", command});
    const bool ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
    if (errors)
        *errors = QString::fromLocal8Bit(process.readAllStandardError());
    return ok;
}

// The first pixel where two images differ, as text; empty when they are equal.
inline QString firstDifference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size())
        return QString("size %1x%2, expected %3x%4").arg(actual.width()).arg(actual.height())
            .arg(expected.width()).arg(expected.height());
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QString("pixel (%1,%2) is #%3, expected #%4").arg(x).arg(y)
                    .arg(actual.pixel(x, y), 8, 16, QChar('0')).arg(expected.pixel(x, y), 8, 16, QChar('0'));
    return {};
}
