#pragma once

#include <QString>
#include <QStringList>

class QMimeData;
class TPrincipalForm;

// Files handed to the program from outside: "corvelune FILE" and a drop.

// The local file that a drop would open: the first of a text/uri-list when it
// is a local file; "" for anything else, which the window refuses.
QString droppedFile(const QMimeData* data);

// Opens the file named first on the command line (arguments start with the
// program's own name) into the main window as Ouvrir does, an error going to
// the error box; later arguments are ignored, and without one nothing happens.
void openCommandLineFile(TPrincipalForm& form, const QStringList& arguments);
