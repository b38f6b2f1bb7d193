#include "imaging/FontSubstitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>

#include <algorithm>
#include <mutex>

void substituteFonts()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

QString installedFamily(const QString& family)
{
    static std::mutex guard;
    static QHash<QString, QString> known;
    // Held through the search too, so two threads cannot change the cache at once.
    const std::lock_guard<std::mutex> lock(guard);
    auto found = known.constFind(family);
    if (found != known.constEnd())
        return *found;
    QString drawn = family;
    if (!QFontDatabase::hasFamily(family)) {
        // Stand-ins are kept in lower case; the database has the family's own spelling.
        const QStringList installed = QFontDatabase::families();
        for (const QString& standIn : QFont::substitutes(family)) {
            const auto spelled = std::find_if(installed.begin(), installed.end(), [&](const QString& name) {
                return name.compare(standIn, Qt::CaseInsensitive) == 0;
            });
            if (spelled != installed.end()) {
                drawn = *spelled;
                break;
            }
        }
    }
    known.insert(family, drawn);
    return drawn;
}
