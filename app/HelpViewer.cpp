/*
 * Shows local HTML help pages in a single window with its own navigation buttons. Requests by
 * index or context become a page name, which showPage looks up in the folder of the resolved start
 * page; the Sommaire and Index buttons look beside the page already shown. Links stay in the
 * browser when relative or local and go to the desktop otherwise. When a page cannot be shown, a
 * message takes its place and the source is emptied.
 */
#include "app/HelpViewer.h"

#include "app/HelpLinks.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

const QString HelpViewer::kIndexPage = QStringLiteral("index-alphabetique.html");

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Aide de Corvelune"));
    resize(720, 560);

    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    auto* back = new QPushButton(QStringLiteral("Précédent"), this);
    auto* forward = new QPushButton(QStringLiteral("Suivant"), this);
    auto* home = new QPushButton(QStringLiteral("Sommaire"), this);
    auto* index = new QPushButton(QStringLiteral("Index"), this);
    for (QPushButton* button : {back, forward, home, index})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* closeButton = new QPushButton(QStringLiteral("Fermer"), this);
    closeButton->setObjectName(QStringLiteral("HelpClose"));
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);

    browser_ = new QTextBrowser(this);
    // Before anything asks for the page's accessibility: it is a document of links.
    new HelpLinks(browser_, [this](const QUrl& url) { followLink(url); });
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setAccessibleName(QStringLiteral("Page d'aide"));
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    layout->addWidget(browser_);

    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    connect(home, &QPushButton::clicked, this, [this]() { showSibling(contextPage(0)); });
    connect(index, &QPushButton::clicked, this, [this]() { showSibling(kIndexPage); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // Whichever control has the focus, Esc closes the help as it closes a dialog.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Addresses outside the help (web, mail) go to the desktop.
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (isOutside(url)) {
            QDesktopServices::openUrl(url);
            browser_->setSource(browser_->source());
        }
    });
    // Nothing has been visited yet; from here on the browser's two availability signals switch
    // these buttons.
    back->setEnabled(false);
    forward->setEnabled(false);
}

// A bare page name or "#anchor" is relative and a file URL is local, so both stay inside; a mailto
// address is neither.
bool HelpViewer::isOutside(const QUrl& url)
{
    return !url.isLocalFile() && !url.isRelative();
}

// Accessible presses come here with the address as written, so it is resolved against the page
// shown: "#haut" on index.html becomes index.html#haut.
void HelpViewer::followLink(const QUrl& url)
{
    if (isOutside(url))
        QDesktopServices::openUrl(url);
    else
        browser_->setSource(browser_->source().resolved(url));
}

void HelpViewer::showSibling(const QString& page)
{
    const QUrl shown = browser_->source();
    // After a message the source is empty, there is no folder to look in, and the buttons do
    // nothing.
    if (shown.isLocalFile())
        browser_->setSource(QUrl::fromLocalFile(QFileInfo(shown.toLocalFile()).dir().filePath(page)));
}

QString HelpViewer::contextPage(int context)
{
    return context == 0 ? QStringLiteral("index.html") : QString();
}

QUrl HelpViewer::currentPage() const
{
    return browser_->source();
}

QString HelpViewer::resolve(const QString& helpFile)
{
    if (QFileInfo(helpFile).isAbsolute())
        return helpFile;
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString beside = programDir.filePath(helpFile);
    if (QFileInfo::exists(beside))
        return beside;
    const QString installed = programDir.filePath(QStringLiteral("../share/corvelune/") + helpFile);
    // From /usr/bin, the name help/index.html gives /usr/share/corvelune/help/index.html, cleaned
    // of its "..". When neither place has the file, the path beside the program is returned, so
    // the error message names that one.
    return QFileInfo::exists(installed) ? QDir::cleanPath(installed) : beside;
}

void HelpViewer::showIndex(const QString& helpFile)
{
    showPage(helpFile, kIndexPage);
}

void HelpViewer::showContext(const QString& helpFile, int context)
{
    const QString page = contextPage(context);
    if (page.isEmpty()) {
        // Emptied so that currentPage reports no page.
        browser_->setSource(QUrl());
        browser_->setHtml(QStringLiteral("<p>La rubrique d'aide n&deg; %1 est introuvable.</p>").arg(context));
        show();
        raise();
        activateWindow();
        return;
    }
    showPage(helpFile, page);
}

// The start file only supplies the folder: help/index.html with index-alphabetique.html opens
// help/index-alphabetique.html. What must exist is the page asked for, not the start file.
void HelpViewer::showPage(const QString& helpFile, const QString& page)
{
    const QFileInfo start(resolve(helpFile));
    const QString path = start.dir().filePath(page);
    if (QFileInfo::exists(path)) {
        browser_->setSearchPaths({start.absolutePath()});
        browser_->setSource(QUrl::fromLocalFile(path));
    } else {
        browser_->setSource(QUrl());
        // The path is escaped because a folder name may hold "&" or "<", which the browser would
        // read as markup.
        browser_->setHtml(QStringLiteral("<p>Impossible d'ouvrir le fichier d'aide %1.</p>").arg(path.toHtmlEscaped()));
    }
    // Offset from the owner at the first page shown only; later requests leave the window where
    // the user moved it.
    if (!placed_) {
        placed_ = true;
        if (parentWidget()) {
            const QRect owner = parentWidget()->window()->frameGeometry();
            move(owner.topLeft() + QPoint(40, 40));
        }
    }
    show();
    // The window may already be open behind others, where show alone changes nothing.
    raise();
    activateWindow();
}

// There is one window, and closing merely hides it: the viewer, its page and its history stay for
// the next request.
void HelpViewer::closeAll()
{
    close();
}
