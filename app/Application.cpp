#include "app/Application.h"

#include "app/AccessibleWindows.h"
#include "app/CommandGuard.h"
#include "app/DesktopIdentity.h"
#include "app/SessionBus.h"
#include "imaging/FontSubstitutes.h"
#include "widgets/SvgDrawings.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Hints name the commands but are never shown.
class ToolTipBlocker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void setupApplication(QApplication& application)
{
    connectSessionBusEarly(application);
    identifyToDesktop();

    // Not the display name: Qt would append it to every window caption.
    QCoreApplication::setApplicationName(kApplicationTitle);

    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;

    substituteFonts();

    // Every window carries the program's icon.
    QApplication::setWindowIcon(svgIcon(QStringLiteral(":/desktop/corvelune.svg")));

    application.installEventFilter(new ToolTipBlocker(&application));
    installWindowAccessibility();
}
