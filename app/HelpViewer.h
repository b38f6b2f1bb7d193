#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

class QTextBrowser;

// Our help viewer: a window over the French HTML help pages. It answers the
// three requests the program makes of a help system: show the index, show the
// page of a help context, close every help window.
class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // helpFile is the start page of the help; a relative name is looked up in
    // the program's folder.
    void showIndex(const QString& helpFile);
    void showContext(const QString& helpFile, int context);
    void closeAll();

    QTextBrowser* browser() const { return browser_; }
    // What a click on a link of the page does: a help page or an anchor is
    // shown here, a web or mail address goes to the desktop.
    void followLink(const QUrl& url);
    // The page shown (an empty URL when the file was not found).
    QUrl currentPage() const;

    // The page of a help context: 0 is the start page; no other context is known.
    static QString contextPage(int context);
    static const QString kIndexPage;
    // Where a help file named relative to the program lies: beside it in the
    // build tree, under share/corvelune once installed.
    static QString resolve(const QString& helpFile);

private:
    static bool isOutside(const QUrl& url);
    void showPage(const QString& helpFile, const QString& page);
    void showSibling(const QString& page);

    QTextBrowser* browser_ = nullptr;
    bool placed_ = false;
};
