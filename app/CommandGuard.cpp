#include "app/CommandGuard.h"

#include "common/Errors.h"

#include <QApplication>
#include <QMessageBox>
#include <new>

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QChar(u'.'))
        return message + u'.';
    return message;
}

void showErrorBox(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, errorBoxText(message), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void runCommand(const std::function<void()>& command)
{
    try {
        command();
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        showErrorBox(QString::fromStdString(error.message()));
    } catch (const std::bad_alloc&) {
        showErrorBox(QStringLiteral("Mémoire insuffisante"));
    } catch (const std::exception& error) {
        showErrorBox(QString::fromLocal8Bit(error.what()));
    }
}
