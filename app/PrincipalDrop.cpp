// A file dropped on the main window opens as if handed on the command line.
#include "app/CommandGuard.h"
#include "app/HandedFiles.h"
#include "app/PrincipalForm.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

void TPrincipalForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TPrincipalForm::dragMoveEvent(QDragMoveEvent* event)
{
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TPrincipalForm::dropEvent(QDropEvent* event)
{
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop is over, so that the source of the drag is not
    // kept waiting by an error box.
    QMetaObject::invokeMethod(this, [this, file]() { runCommand([this, file]() { openHandedFile(file); }); },
                              Qt::QueuedConnection);
}
