#pragma once

class QApplication;

// Sets up the application object once, right after it is constructed: the
// session bus connected early (SessionBus.h), the program named to the
// desktop (DesktopIdentity.h), the title, French texts in
// Qt's own dialogs, the window fonts' stand-ins and no tooltips anywhere, and
// the roles assistive technologies see of its windows.
// The program and every window test call it.
void setupApplication(QApplication& application);
