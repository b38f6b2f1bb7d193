/*
 * Draws a window's title bar inside the window and leaves the moving to the compositor.
 * addTitleBar shifts the controls down and enlarges the window, then makes the bar, whose
 * resizeEvent places the caption and the close button. From then on an event filter copies title
 * changes into the caption, and a left press starts a system move. The bar is a child of the
 * window and is destroyed with it.
 */
#include "app/TitleBar.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

const QColor kBarColour(0x3C, 0x3B, 0x37);
const QColor kCaptionColour(0xF2, 0xF0, 0xEA);
const QColor kCloseHoverColour(0xC4, 0x2B, 0x1C);

// A square button with a cross drawn in it: the glyph does not depend on
// which fonts the machine has.
class CloseButton : public QAbstractButton {
public:
    explicit CloseButton(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("TitleBarClose"));
        setAccessibleName(QStringLiteral("Fermer"));
        // Out of the windows' Tab order, as the compositor's close button is.
        setFocusPolicy(Qt::NoFocus);
        // Has Qt repaint the button when the pointer enters or leaves, which paintEvent needs to
        // switch the hover background.
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || isDown())
            painter.fillRect(rect(), kCloseHoverColour);
        painter.setPen(QPen(kCaptionColour, 1.6));
        // In a 24 by 24 button these insets leave a 9 by 9 cross in the middle.
        const QRectF cross = QRectF(rect()).adjusted(7.5, 7.5, -7.5, -7.5);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    }
};

bool moveWithCompositor(QWindow& window)
{
    return window.startSystemMove();
}

}  // namespace

bool drawsOwnTitleBars()
{
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

// An empty move, the default, is replaced by the compositor's; a caller may pass its own.
TitleBar::TitleBar(QWidget* window, SystemMove move)
    : QWidget(window), window_(window), move_(move ? std::move(move) : SystemMove(moveWithCompositor)),
      caption_(new QLabel(window->windowTitle(), this)), close_(new CloseButton(this))
{
    setObjectName(QStringLiteral("TitleBar"));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBarColour);
    colours.setColor(QPalette::WindowText, kCaptionColour);
    setPalette(colours);
    setAutoFillBackground(true);

    QFont captionFont = font();
    captionFont.setBold(true);
    caption_->setFont(captionFont);
    caption_->setAlignment(Qt::AlignCenter);
    // Presses on the caption are the bar's: they move the window.
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(close_, &QAbstractButton::clicked, window, &QWidget::close);
    window->installEventFilter(this);
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::WindowTitleChange)
        caption_->setText(window_->windowTitle());
    return QWidget::eventFilter(watched, event);
}

void TitleBar::mousePressEvent(QMouseEvent* event)
{
    // windowHandle is null until the window has a native window, and move_ needs one.
    if (event->button() != Qt::LeftButton || !window_->windowHandle()) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    move_(*window_->windowHandle());
}

void TitleBar::resizeEvent(QResizeEvent*)
{
    // The caption leaves the button's width free on both sides, so it is centred on the whole bar:
    // at a width of 300 it spans 24 to 276.
    close_->setGeometry(width() - kHeight, 0, kHeight, kHeight);
    caption_->setGeometry(kHeight, 0, width() - 2 * kHeight, kHeight);
}

TitleBar* addTitleBar(QWidget* window, SystemMove move)
{
    // Runs before the bar exists, so the bar itself is not shifted. Child dialogs are skipped,
    // since their positions are on the screen and not in the window.
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!control->isWindow())
            control->move(control->x(), control->y() + TitleBar::kHeight);
    const QSize content = window->size();
    window->setFixedSize(content.width(), content.height() + TitleBar::kHeight);
    auto* bar = new TitleBar(window, std::move(move));
    bar->setGeometry(0, 0, content.width(), TitleBar::kHeight);
    bar->raise();
    // Made while the window is being shown, after its controls were.
    bar->show();
    return bar;
}
