/*
 * Opens Qt's process-wide session bus connection on a short-lived thread owned by the application
 * object.
 */
#include "app/SessionBus.h"

#include <QApplication>
#include <QDBusConnection>
#include <QThread>

namespace {

class SessionBusConnector : public QThread {
public:
    using QThread::QThread;
    // Destroying a QThread that still runs is fatal, so deletion waits here for run() to end.
    ~SessionBusConnector() override { wait(); }

protected:
    void run() override { QDBusConnection::sessionBus(); }
};

}  // namespace

void connectSessionBusEarly(QApplication& application)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    (new SessionBusConnector(&application))->start();
}
