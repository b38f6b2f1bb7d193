#pragma once

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QTextBrowser;

// The links of the page a help browser shows, as assistive technologies see
// them: the page is a document whose children are its links, each of role
// link with a press action that follows it as a click does. Tab in the page
// moves from link to link; the link it reaches is told as taking the focus.
class HelpLinks : public QObject {
    Q_OBJECT
public:
    struct Link {
        int start;
        int end;
        QString text;
        QString href;
    };

    // follow opens a link's address as a click on it does.
    HelpLinks(QTextBrowser* browser, std::function<void(const QUrl&)> follow);
    ~HelpLinks() override;

    static HelpLinks* of(const QTextBrowser* browser);

    QTextBrowser* browser() const;
    // The links as last told; linkInterface and indexOf bring them up to the
    // page shown first.
    const QList<Link>& links() const;
    // The link the page's cursor is on (reached by Tab), -1 when none.
    int currentLink() const;
    void follow(int index);

    // The page as a document, for the accessibility factory.
    QAccessibleInterface* documentInterface();
    QAccessibleInterface* linkInterface(int index) const;
    int indexOf(const QAccessibleInterface* link) const;

private:
    void refresh() const;
    void tellFocus();

    std::function<void(const QUrl&)> follow_;
    mutable int revision_ = -1;
    mutable QList<Link> links_;
    mutable QList<QAccessible::Id> ids_;
    int toldLink_ = -1;
};
