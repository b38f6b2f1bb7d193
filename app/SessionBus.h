#pragma once

class QApplication;

// Connects to the session bus from a thread of its own, right after the
// application object exists, on a platform with assistive technologies.
// Qt's bridge to them connects the first time a widget speaks to them, while
// the main window is being built, and waits for the connection (some tens of
// milliseconds when the bus is found through the X server); made meanwhile,
// the bridge finds it ready. The thread is waited for when the application
// object goes.
void connectSessionBusEarly(QApplication& application);
