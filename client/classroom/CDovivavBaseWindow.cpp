/*
 * Builds the frameless, fixed-size window with its background layers and title bar, restyles them
 * when the theme changes, and turns title bar clicks into requests to leave. initUI creates the
 * widgets and the theme slot colours them, so they carry no theme colours until that slot has run.
 * Back emits sigQuitClassroom at once, while close asks first and emits it, with the quit flag
 * set, only after the box's right button. The static helpers work on shared singletons, not on the
 * window: they reset the core's courseware record and start or stop whiteboard forwarding.
 */
#include "CDovivavBaseWindow.h"

#include "CSocketForwardEmitter.h"
#include "CYqMessageBox.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "OpenBox.h"
#include "YavClientGlobal.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QPushButton* titleButton(ushort glyph, const char* objectName, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(objectName));
    // Without focus, a click on a title bar button leaves the keyboard with the widget that had
    // it.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    IconGlyph::apply(button, 18);
    button->setText(QString(QChar(glyph)));
    return button;
}

} // namespace

CDovivavBaseWindow::CDovivavBaseWindow(QWidget* parent)
    : QMainWindow(parent)
{
    // Only the theme signal is wired here. initUI is virtual, and a call from this constructor
    // would not reach a derived override, so the derived class has to run it.
    connect(CYqYavCore::instance(), &CYqYavCore::sigAppThemeColorChanged, this,
            &CDovivavBaseWindow::onAppThemeColorChanged);
}

CDovivavBaseWindow::~CDovivavBaseWindow() = default;

void CDovivavBaseWindow::screenAvailableGeometryChanged() {}

void CDovivavBaseWindow::initData() {}

void CDovivavBaseWindow::appThemeColorChanged() {}

void CDovivavBaseWindow::initUI()
{
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    m_titleBarHeight = ui.bannerHeight;
    setFixedSize(ui.screenWidth, ui.screenHeight);
    setWindowTitle(QStringLiteral("Halbrook Yavel"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);

    m_backgroundWidget = new QWidget(this);
    m_backgroundWidget->setObjectName(QStringLiteral("backgroundWidget"));
    m_backgroundWidget->setGeometry(0, 0, width(), height());
    // A child of the colour layer with the same size, so the theme colour shows only where the
    // picture leaves it uncovered.
    m_backgroundImageWidget = new QWidget(m_backgroundWidget);
    m_backgroundImageWidget->setObjectName(QStringLiteral("backgroundImageWidget"));
    m_backgroundImageWidget->setGeometry(0, 0, width(), height());

    const QRect available = YavClientGlobal::getScreenAvailableGeometry();
    // Centres the window: on an available width of 1920 at left 0, a window 1280 wide gets x =
    // 320. One wider than the area would get a negative value, which becomes 0 so that the left
    // edge with the back button stays visible.
    const int x = qMax(0, available.left() + (available.width() - width()) / 2);
    const int y = qMax(0, available.top() + (available.height() - height()) / 2);
    move(x, y);
    qDebug() << "main window available rect:" << available << x << y;

    m_titleBarWidget = new QWidget(this);
    m_titleBarWidget->setObjectName(QStringLiteral("titleBarWidget"));
    m_titleBarWidget->setGeometry(0, 0, width(), m_titleBarHeight);

    YavClientGlobal::initIconFont();
    // Made without a parent: setLayout at the end hands the button, the spacer and the right group
    // to the title bar, which then owns them.
    m_btBack = titleButton(0xE650, "btBack", nullptr);
    m_btBack->setFixedSize(20, 20);
    connect(m_btBack, &QPushButton::clicked, this, &CDovivavBaseWindow::onBtBackClicked);

    m_titleSpacer = new QWidget();
    m_titleSpacer->setObjectName(QStringLiteral("titleSpacer"));
    m_titleSpacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* rightGroup = new QWidget();
    rightGroup->setFixedSize(95, m_titleBarHeight);
    rightGroup->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    // Placed for a 40-pixel bar and kept centred in a taller one.
    const int lower = (m_titleBarHeight - 40) / 2;
    m_titleSeparator = new QLabel(rightGroup);
    m_titleSeparator->setGeometry(18, 15 + lower, 1, 12);
    m_btMinimize = titleButton(0xE70D, "btMinimize", rightGroup);
    m_btMinimize->setGeometry(37, 10 + lower, 20, 20);
    connect(m_btMinimize, &QPushButton::clicked, this, &CDovivavBaseWindow::onBtMinimizeClicked);
    m_btClose = titleButton(0xE70C, "btClose", rightGroup);
    // The button ends at 75 + 20 = 95, the group's full width, so only the layout's margin of 15
    // separates it from the window's edge. In a 60-pixel bar lower is 10 and the button spans y 20
    // to 40, centred on 30.
    m_btClose->setGeometry(75, 10 + lower, 20, 20);
    connect(m_btClose, &QPushButton::clicked, this, &CDovivavBaseWindow::onBtCloseClicked);

    auto* layout = new QHBoxLayout();
    layout->setContentsMargins(15, 0, 15, 0);
    layout->setSpacing(0);
    layout->addWidget(m_btBack);
    layout->addWidget(m_titleSpacer);
    layout->addWidget(rightGroup);
    layout->setAlignment(Qt::AlignVCenter);
    m_titleBarWidget->setLayout(layout);
}

void CDovivavBaseWindow::onAppThemeColorChanged()
{
    // Needs initUI to have run, because both background layers are used without a null test.
    const AppTheme& theme = CYqYavCore::instance()->appConfig.appTheme;
    m_backgroundWidget->setStyleSheet(QStringLiteral("QWidget{background-color:%1;}").arg(theme.color1));
    // A background-image keeps the picture's own size, while a border-image is stretched over the
    // whole widget.
    const QString picture = theme.backgroundTypeFlag ? QStringLiteral("background-image:url(%1)").arg(theme.backgroundImg)
                                                     : QStringLiteral("border-image:url(%1)").arg(theme.backgroundImg);
    m_backgroundImageWidget->setStyleSheet(QStringLiteral("QWidget{%1;}").arg(picture));
    const QString buttonStyle =
        QStringLiteral("QPushButton{border-style:solid;border-width:0px;background:transparent;color:%1;}").arg(theme.textColor2);
    for (QPushButton* button : {m_btBack, m_btMinimize, m_btClose}) {
        if (button)
            button->setStyleSheet(buttonStyle);
    }
    if (m_titleSeparator)
        m_titleSeparator->setStyleSheet(
            QStringLiteral("QLabel{border-style:solid;border-width:0px;background-color:%1;}").arg(theme.textColor2));
    appThemeColorChanged();
}

void CDovivavBaseWindow::onBtBackClicked()
{
    emit sigQuitClassroom(false, false, false);
}

void CDovivavBaseWindow::onBtMinimizeClicked()
{
    showMinimized();
}

void CDovivavBaseWindow::onBtCloseClicked()
{
    // The name asked for here must equal the one given to the box below, or a second click on
    // close would open a second box.
    if (OpenBox::bringForwardNamed(this, QStringLiteral("quitAppMsgBox")))
        return;
    auto* box = new CYqMessageBox(this, true, 0);
    box->setObjectName(QStringLiteral("quitAppMsgBox"));
    box->setMsgText(QStringLiteral("确定要退出Halbrook Yavel吗？"));
    connect(box, &CYqMessageBox::sigBtRightClicked, this, &CDovivavBaseWindow::onConfirmQuitClassroom);
    box->show();
}

void CDovivavBaseWindow::onConfirmQuitClassroom()
{
    emit sigQuitClassroom(true, false, false);
}

void CDovivavBaseWindow::resetCourseInfoState()
{
    // Assigning a fresh record resets every field at once, including any added to the structure
    // later.
    CYqYavCore::instance()->coursewareState = CoursewareState();
}

void CDovivavBaseWindow::startWhiteboardForwarding(const char* who)
{
    if (!CYqYavCore::instance()->appConfig.serverAppConfig.whiteboardMsgOptimize)
        return;
    CSocketForwardEmitter* emitter = CSocketForwardEmitter::instance();
    // Emptying the queue has to come before start, or messages of the earlier lesson could go out
    // into the new one.
    if (const int dropped = emitter->discardQueued())
        qInfo() << who << "dropped" << dropped << "whiteboard messages of an earlier lesson";
    emitter->start();
}

void CDovivavBaseWindow::endWhiteboardForwarding(const char* who)
{
    // The server switch is not tested here, so forwarding also ends if the switch went off during
    // the lesson. Stopping first keeps the emitter from sending while its queue is emptied.
    CSocketForwardEmitter* emitter = CSocketForwardEmitter::instance();
    emitter->stop();
    if (const int dropped = emitter->discardQueued())
        qInfo() << who << "dropped" << dropped << "whiteboard messages not sent";
}
