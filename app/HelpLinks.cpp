/*
 * Presents the links of a QTextBrowser page to assistive technologies. HelpLinks scans the
 * document into a list of links and registers one accessible object for each, at the same index;
 * the page object serves these as its children. The list is rebuilt when the document's revision
 * has changed, which deletes the old accessible objects, so a pointer to one must not be kept
 * across a page change. A press comes back through follow to the callback given at construction,
 * and cursor moves are turned into focus events.
 */
#include "app/HelpLinks.h"

#include <QAccessibleWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

namespace {

// One link, known by its index alone: text, address and position are read from HelpLinks at each
// call. The object counts as invalid once HelpLinks is gone or the index lies past the end of the
// list.
class AccessibleHelpLink : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleHelpLink(const HelpLinks* links, int index) : links_(links), index_(index) {}

    bool isValid() const override { return links_ && index_ < links_->links().size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return links_ ? links_->browser()->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return links_ ? QAccessible::queryAccessibleInterface(links_->browser()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        const HelpLinks::Link& link = links_->links()[index_];
        if (kind == QAccessible::Name)
            return link.text;
        if (kind == QAccessible::Value || kind == QAccessible::Description)
            return link.href;
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    // Joins the caret boxes at the link's start and end: carets at x 10 and x 60 on one line give
    // one box spanning both. cursorRect answers in viewport coordinates, while accessibility wants
    // screen coordinates, hence the mapping.
    QRect rect() const override
    {
        if (!isValid())
            return {};
        QTextBrowser* browser = links_->browser();
        const HelpLinks::Link& link = links_->links()[index_];
        QTextCursor cursor(browser->document());
        cursor.setPosition(link.start);
        QRect area = browser->cursorRect(cursor);
        cursor.setPosition(link.end);
        area |= browser->cursorRect(cursor);
        return QRect(browser->viewport()->mapToGlobal(area.topLeft()), area.size());
    }

    QAccessible::Role role() const override { return QAccessible::Link; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.linked = true;
        state.focused = links_->browser()->hasFocus() && links_->currentLink() == index_;
        return state;
    }

    // Qt reaches the press action through this cast; without it the link would be announced but
    // could not be activated.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& action) override
    {
        // Later on the event loop: the request must be answered before the
        // page it leads to replaces this one.
        if (action == pressAction() && isValid()) {
            // Captures the list and the index, not this: a rebuild may delete this object before
            // the timer fires. The browser as context drops the call if it is destroyed first.
            const QPointer<const HelpLinks> links(links_.data());
            const int index = index_;
            QTimer::singleShot(0, links_->browser(), [links, index]() {
                if (links)
                    const_cast<HelpLinks*>(links.data())->follow(index);
            });
        }
    }

private:
    QPointer<const HelpLinks> links_;
    int index_;
};

// The page as a document. Its children come from the HelpLinks list instead of the browser's child
// widgets, and with HelpLinks gone it has none.
class AccessibleHelpPage : public QAccessibleWidget {
public:
    explicit AccessibleHelpPage(HelpLinks* links)
        : QAccessibleWidget(links->browser(), QAccessible::Document), links_(links)
    {
    }

    int childCount() const override
    {
        if (!links_)
            return 0;
        // refresh is private to HelpLinks; asking for link -1 runs it and yields null.
        links_->linkInterface(-1);  // brings the links up to the page shown
        return int(links_->links().size());
    }
    QAccessibleInterface* child(int index) const override { return links_ ? links_->linkInterface(index) : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return links_ ? links_->indexOf(child) : -1;
    }
    QAccessibleInterface* focusChild() const override
    {
        if (!links_ || !links_->browser()->hasFocus())
            return nullptr;
        // With the cursor on no link the index is -1, which gives null.
        return links_->linkInterface(links_->currentLink());
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Each link's box is tested in page order and the first one holding the point wins.
        for (int i = 0; i < childCount(); ++i) {
            if (QAccessibleInterface* link = child(i); link && link->rect().contains(x, y))
                return link;
        }
        return nullptr;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Description && links_)
            return links_->browser()->documentTitle();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

private:
    QPointer<HelpLinks> links_;
};

}  // namespace

// Becomes a direct child of the browser: of finds it there, browser() casts the parent back, and
// it is destroyed with the browser. It must therefore not be given another parent.
HelpLinks::HelpLinks(QTextBrowser* browser, std::function<void(const QUrl&)> follow)
    : QObject(browser), follow_(std::move(follow))
{
    setObjectName(QStringLiteral("HelpLinks"));
    connect(browser, &QTextBrowser::cursorPositionChanged, this, &HelpLinks::tellFocus);
    connect(browser, &QTextBrowser::sourceChanged, this, [this]() {
        // An index means nothing on another page: without this reset, link 0 of the new page would
        // go untold if link 0 of the old one was told last.
        toldLink_ = -1;
        refresh();
    });
}

HelpLinks::~HelpLinks()
{
    // Qt's accessibility cache holds the registered objects, so they are released by id.
    for (QAccessible::Id id : ids_)
        QAccessible::deleteAccessibleInterface(id);
}

HelpLinks* HelpLinks::of(const QTextBrowser* browser)
{
    return browser->findChild<HelpLinks*>(QString(), Qt::FindDirectChildrenOnly);
}

QTextBrowser* HelpLinks::browser() const
{
    return static_cast<QTextBrowser*>(parent());
}

void HelpLinks::refresh() const
{
    const QTextDocument* document = browser()->document();
    // An unchanged revision keeps the list and its accessible objects; the initial -1 lets the
    // first call through.
    if (document->revision() == revision_)
        return;
    revision_ = document->revision();
    for (QAccessible::Id id : ids_)
        QAccessible::deleteAccessibleInterface(id);
    ids_.clear();
    links_.clear();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            const QTextCharFormat format = part.charFormat();
            // An anchor without an address is only a jump target, not a link.
            if (!format.isAnchor() || format.anchorHref().isEmpty())
                continue;
            const QString href = format.anchorHref();
            // One link may be cut in fragments by its formats: they join.
            if (!links_.isEmpty() && links_.last().href == href && links_.last().end == part.position()) {
                // Ends are exclusive: fragments 10 to 14 and 14 to 18 with the same address become
                // one link, 10 to 18. With a gap between them they stay two links.
                links_.last().end = part.position() + part.length();
                links_.last().text += part.text();
            } else {
                links_.append({part.position(), part.position() + part.length(), part.text(), href});
            }
        }
    }
    // Registered in list order, so that ids_[i] always belongs to links_[i].
    for (qsizetype i = 0; i < links_.size(); ++i)
        ids_.append(QAccessible::registerAccessibleInterface(new AccessibleHelpLink(this, int(i))));
}

const QList<HelpLinks::Link>& HelpLinks::links() const
{
    return links_;
}

// Tab selects the whole link, so a bare caret counts as none. The selection must lie within one
// link: for a link from 10 to 18, a selection from 10 to 18 matches, one from 8 to 18 gives -1.
int HelpLinks::currentLink() const
{
    const QTextCursor cursor = browser()->textCursor();
    if (!cursor.hasSelection())
        return -1;
    const QList<Link>& all = links();
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (cursor.selectionStart() >= all[i].start && cursor.selectionEnd() <= all[i].end)
            return int(i);
    }
    return -1;
}

// A press is queued, so the index may be out of range by the time it arrives; it is then ignored.
// The address is passed on as the page wrote it, possibly relative.
void HelpLinks::follow(int index)
{
    if (index >= 0 && index < links_.size())
        follow_(QUrl(links_[index].href));
}

QAccessibleInterface* HelpLinks::documentInterface()
{
    return new AccessibleHelpPage(this);
}

QAccessibleInterface* HelpLinks::linkInterface(int index) const
{
    refresh();
    return index >= 0 && index < ids_.size() ? QAccessible::accessibleInterface(ids_[index]) : nullptr;
}

int HelpLinks::indexOf(const QAccessibleInterface* link) const
{
    refresh();
    for (qsizetype i = 0; i < ids_.size(); ++i) {
        if (QAccessible::accessibleInterface(ids_[i]) == link)
            return int(i);
    }
    return -1;
}

// Runs at each cursor move but tells a link once, when the cursor enters it. Being off every link,
// or without focus, is remembered as -1, so coming back to the same link tells it again.
void HelpLinks::tellFocus()
{
    refresh();
    const int current = browser()->hasFocus() ? currentLink() : -1;
    if (current == toldLink_)
        return;
    toldLink_ = current;
    if (current < 0 || !QAccessible::isActive())
        return;
    QAccessibleEvent event(linkInterface(current), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}
