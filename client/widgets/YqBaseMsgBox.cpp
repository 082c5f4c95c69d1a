/*
 * Builds a frameless box around a rounded, shadowed panel, places it near its parent and leads the
 * click of each button through a virtual slot. With a mask, a CMaskWidget goes between the box and
 * the given parent, so the mask is later looked up through parentWidget(). The default slots call
 * close() and then emit their signal, while closeEvent first offers the event to OutsideClose,
 * which may take it over. The three mouse handlers share m_pressOffset and m_pressed to drag the
 * box by its top strip, once setCanMove has allowed it.
 */
#include "YqBaseMsgBox.h"

#include "CMaskWidget.h"
#include "IconGlyph.h"
#include "OutsideClose.h"
#include "YavClientGlobal.h"

#include <QGraphicsDropShadowEffect>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace {

// Room for the shadow on each side of the panel; the window is larger than the panel by twice
// this.
constexpr int kShadowMargin = 10;

// Called from the initialiser list, because the mask has to exist before the box can be
// constructed as its child.
QWidget* boxParent(QWidget* parent, bool withMask, int maskKind)
{
    return withMask ? new CMaskWidget(parent, maskKind) : parent;
}

} // namespace

YqBaseMsgBox::YqBaseMsgBox(int width, int height, QWidget* parent, bool withMask, int maskKind, bool dark)
    : QWidget(boxParent(parent, withMask, maskKind))
    , m_hasMask(withMask)
{
    // withMask is tested as well because a box without its own mask may have been given a
    // CMaskWidget as its parent; it does not install itself on that one.
    if (auto* mask = qobject_cast<CMaskWidget*>(parentWidget()); mask && withMask)
        mask->installWidget(this);

    // A panel of 310 x 202 gets a window of 330 x 222.
    setFixedSize(width + 2 * kShadowMargin, height + 2 * kShadowMargin);
    // The parent's screen (the first one without a parent), with its origin.
    move(placement(width, height, parent, parent && parent->screen() ? parent->screen()->availableGeometry() : firstScreenArea()));

    // Qt::Tool makes the box a window of its own although it has a parent, so it is positioned in
    // global coordinates.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    // Without this the shadow margin and the corners outside the rounded panel would be painted as
    // an opaque rectangle.
    setAttribute(Qt::WA_TranslucentBackground);
    // An accepted close also ends the box's life, so a raw pointer kept beyond it dangles.
    setAttribute(Qt::WA_DeleteOnClose);

    mainWidget = new QWidget(this);
    mainWidget->setObjectName(QStringLiteral("MainWidget"));
    mainWidget->setGeometry(kShadowMargin, kShadowMargin, width, height);
    mainWidget->setStyleSheet(dark ? QStringLiteral("QWidget#MainWidget{border-radius:10px;background-color:#454545;}")
                                   : QStringLiteral("QWidget#MainWidget{border-radius:10px;background-color:rgb(255,255,255);}"));
    auto* shadow = new QGraphicsDropShadowEffect(mainWidget);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(QStringLiteral("#323232")));
    shadow->setOffset(0, 0);
    mainWidget->setGraphicsEffect(shadow);

    YavClientGlobal::initIconFont();
    closeButton = new QPushButton(mainWidget);
    closeButton->setText(QString(QChar(0xE70C)));
    closeButton->setGeometry(width - 30, 10, 20, 20);
    IconGlyph::apply(closeButton, 16);
    closeButton->setStyleSheet(dark ? QStringLiteral("QPushButton{border-style:solid;background:transparent;color:rgba(255,255,255,0.5);}")
                                    : QStringLiteral("QPushButton{background-color:#ffffff;border-style:solid;color:grey;}"));
    closeButton->setFocusPolicy(Qt::NoFocus);
    closeButton->setCursor(Qt::PointingHandCursor);

    leftButton = new QPushButton(QStringLiteral("取消"), mainWidget);
    // The two buttons are 110 wide with a gap of 20 around the panel's middle: at width 310 the
    // left one spans 35 to 145 and the right one begins at 165.
    leftButton->setGeometry(width / 2 - 120, height - 75, 110, 45);
    leftButton->setStyleSheet(QStringLiteral("QPushButton{border: 1px solid #EF4C4F;border-radius:22px;background-color:#ffffff;"
                                             "font-size:16px;font-weight:500;color:#EF4C4F;}"));
    leftButton->setFocusPolicy(Qt::NoFocus);
    leftButton->setCursor(Qt::PointingHandCursor);

    rightButton = new QPushButton(QStringLiteral("确认"), mainWidget);
    rightButton->setGeometry(width / 2 + 10, height - 75, 110, 45);
    rightButton->setStyleSheet(QStringLiteral("QPushButton{border-style:solid;border-width:0px;border-radius:22px;background-color:#EF4C4F;"
                                              "font-size:16px;font-weight:500;color:#ffffff;}"
                                              "QPushButton:disabled{background-color:rgb(250,201,202);}"));
    rightButton->setFocusPolicy(Qt::NoFocus);
    rightButton->setCursor(Qt::PointingHandCursor);

    // Through the virtual slots, so that a subclass decides whether the box closes.
    connect(closeButton, &QPushButton::clicked, this, [this] { onCloseWindow(); });
    connect(leftButton, &QPushButton::clicked, this, [this] { onBtLeftClicked(); });
    connect(rightButton, &QPushButton::clicked, this, [this] { onBtRightClicked(); });
}

QSize YqBaseMsgBox::firstScreenSize()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return QSize(1920, 1080);
    return screens.first()->availableSize();
}

QRect YqBaseMsgBox::firstScreenArea()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return QRect(0, 0, 1920, 1080);
    return screens.first()->availableGeometry();
}

// Works out the parent's centre relative to the screen, so that the range tests hold on any
// screen, and adds the screen's origin back at the end. For a 1920 x 1080 screen at 1920, 0 and an
// 800 x 600 parent at 2000, 100, a 310 x 202 panel gets x = 400 + 2000 - 155 - 1920 = 325 and y =
// 299, which returns as 2245, 299.
QPoint YqBaseMsgBox::placement(int width, int height, const QWidget* parent, const QRect& screen)
{
    const int screenW = screen.width();
    const int screenH = screen.height();
    const QPoint centre(screen.x() + screenW / 2 - width / 2, screen.y() + screenH / 2 - height / 2);
    if (!parent)
        return centre;
    // The parent may be nested in another widget, so its own pos() would not be a screen position.
    const QPoint g = parent->mapToGlobal(QPoint(0, 0));
    // The tests below in the screen's own coordinates.
    const int x = parent->width() / 2 + g.x() - width / 2 - screen.x();
    const int y = parent->height() / 2 + g.y() - height / 2 - screen.y();
    // The right side keeps 10 pixels more than the others: on a width of 1920 a panel of 310 may
    // start at 1600 at most. One failed test gives up the parent's position on both axes.
    if (x < 0 || y < 0 || y > screenH - height || x > screenW - width - 10)
        return centre;
    return QPoint(x, y) + screen.topLeft();
}

void YqBaseMsgBox::setCanMove(bool canMove)
{
    m_canMove = canMove;
}

void YqBaseMsgBox::setMaskColor(const QColor& color, double opacity)
{
    if (auto* mask = qobject_cast<CMaskWidget*>(parentWidget()))
        mask->setMaskColor(color, opacity);
}

void YqBaseMsgBox::show()
{
    QWidget::show();
    activateWindow();
}

void YqBaseMsgBox::setLeftBtText(const QString& text)
{
    leftButton->setText(text);
}

void YqBaseMsgBox::setRightBtText(const QString& text)
{
    rightButton->setText(text);
}

void YqBaseMsgBox::hideCloseBt()
{
    closeButton->hide();
}

void YqBaseMsgBox::hideLeftBt()
{
    leftButton->hide();
    // Centres the remaining button at its old height: in a 310 x 202 panel x is 155 - 55 = 100 and
    // y is 202 - 45 - 30 = 127, the same as 202 - 75.
    rightButton->move(mainWidget->width() / 2 - rightButton->width() / 2,
                      mainWidget->height() - rightButton->height() - 30);
}

void YqBaseMsgBox::hideRightBt()
{
    rightButton->hide();
}

void YqBaseMsgBox::onCloseWindow()
{
    // WA_DeleteOnClose deletes through deleteLater, so the object is still alive for the signal
    // after close().
    close();
    emit sigCloseClicked();
}

void YqBaseMsgBox::onBtLeftClicked()
{
    close();
    emit sigBtLeftClicked();
}

void YqBaseMsgBox::onBtRightClicked()
{
    close();
    emit sigBtRightClicked();
}

bool YqBaseMsgBox::event(QEvent* event)
{
    return QWidget::event(event);
}

void YqBaseMsgBox::closeEvent(QCloseEvent* event)
{
    // A true result means the close was taken over, and the base handler must not run. The buttons
    // are listed in order of preference.
    if (OutsideClose::divert(this, event, [this] { OutsideClose::pressFirstShown({closeButton, leftButton, rightButton}); }))
        return;
    QWidget::closeEvent(event);
}

void YqBaseMsgBox::mousePressEvent(QMouseEvent* event)
{
    if (m_canMove && event->button() == Qt::LeftButton) {
        // The pointer's distance from the window's corner; a move subtracts it, so the box follows
        // without jumping to the pointer.
        m_pressOffset = event->globalPos() - frameGeometry().topLeft();
        // The offset counts from the window's top, shadow margin included, so the strip is 40 + 10
        // high: a press at 49 starts a drag, one at 50 does not.
        m_pressed = m_pressOffset.y() < m_dragAreaHeight + kShadowMargin;
    }
    QWidget::mousePressEvent(event);
}

void YqBaseMsgBox::mouseMoveEvent(QMouseEvent* event)
{
    // A move event reports held buttons in buttons(), while its button() is Qt::NoButton. The y of
    // -1 is the initial value, before a press has been recorded.
    if (m_canMove && (event->buttons() & Qt::LeftButton) && m_pressOffset.y() != -1
        && m_pressOffset.y() < m_dragAreaHeight + kShadowMargin && m_pressed)
        move(event->globalPos() - m_pressOffset);
    QWidget::mouseMoveEvent(event);
}

void YqBaseMsgBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The offset keeps its last value after a drag, so clearing the flag is what ends it.
    if (m_canMove && event->button() == Qt::LeftButton && m_pressed)
        m_pressed = false;
    QWidget::mouseReleaseEvent(event);
}
