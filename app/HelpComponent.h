#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QWidget;
class HelpViewer;

// The main window's help component. It finds the help next to the program,
// watches the window's key presses before its controls see them (F1 without
// Shift, Ctrl or Alt shows the page of the help context and is consumed), and
// closes every help window when it is destroyed at the end of the program.
class THHComp : public QObject {
    Q_OBJECT
public:
    // parent is the window whose keys are watched.
    explicit THHComp(QObject* parent = nullptr);
    ~THHComp() override;

    // The help's start page, relative to the program's folder.
    const QString& helpFile() const { return helpFile_; }
    void setHelpFile(const QString& name);
    // The program's folder followed by the help file name.
    const QString& fullHelpPath() const { return fullHelpPath_; }

    // The help icon: shows the index of the help named without its folder.
    void displayIndex();
    // Shows the page of a help context in the full help path.
    void displayContext(int context);
    void closeAll();

    // The viewer, once a request has made it; null before.
    HelpViewer* viewer() const { return viewer_.get(); }

    // The context of a widget: its "helpContext" property; 0 when unset.
    static int helpContextOf(const QObject* object);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HelpViewer& ensureViewer();
    int activeHelpContext() const;

    QWidget* form_ = nullptr;
    QString helpFile_;
    QString fullHelpPath_;
    std::unique_ptr<HelpViewer> viewer_;
};
