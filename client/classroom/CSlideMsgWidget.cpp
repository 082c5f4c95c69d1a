/*
 * Runs one frameless tool window that is reused for all message kinds. Everything goes through
 * showWidget(): it hides the old content, builds the needed panel on first use, fits the window to
 * it, slides the background in and places the window at the lower left of the board. Closing is
 * the same call with Hide, whether it comes from a button or the timer. A visible trouble message
 * holds its place until it is hidden. Button clicks leave as signals, except that ending an
 * ordinary question goes straight to the socket control.
 */
#include "CSlideMsgWidget.h"

#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "ClassroomResources.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"

#include <QDebug>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>

namespace {

// The background panel's "QWidget" rule also reaches its children, so without this each content
// panel would draw the dark rounded box again.
const QString kTransparentPanel = QStringLiteral("QWidget{background:transparent;border-radius:0px;}");

QLabel* label(QWidget* parent, const QRect& geometry, const QString& style)
{
    auto* l = new QLabel(parent);
    l->setGeometry(geometry);
    l->setStyleSheet(style);
    return l;
}

QPushButton* button(QWidget* parent, const QRect& geometry, const QString& style, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setGeometry(geometry);
    b->setStyleSheet(style);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

CSlideMsgWidget::CSlideMsgWidget(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_window(parent)
{
    classroomresources::init();
    setObjectName(QStringLiteral("CSlideMsgWidget"));
    setFixedSize(226, 30);
    // No effect on Linux: tool windows show whether or not the application is active.
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setAttribute(Qt::WA_TranslucentBackground);
    // Carries the dark background and all content. The slide animates this panel inside the
    // window, so the window itself stays still and clips the part not yet in view.
    m_backgroundPanel = new QWidget(this);
    m_backgroundPanel->setObjectName(QStringLiteral("slideBackground"));
    m_backgroundPanel->setGeometry(0, 0, width(), height());
    m_backgroundPanel->setStyleSheet(QStringLiteral("QWidget{border-radius:6px;background-color:rgba(0,0,0,0.7);}"));
}

// Shares its slot with the timer, so a click and a timeout end a message in the same way. The
// geometry may be empty, as for the answer panel, which places its button on each show.
QPushButton* CSlideMsgWidget::closeButton(QWidget* parent, const QRect& geometry)
{
    QPushButton* close = button(parent, geometry,
                                QStringLiteral("QPushButton{border-style:solid;border-width:0px;border-image:url(:res/images/close.png);"
                                               "background-repeat:no-repeat;}"),
                                QString());
    connect(close, &QPushButton::clicked, this, &CSlideMsgWidget::onHideTimerTimeout);
    return close;
}

void CSlideMsgWidget::buildNetworkLabel()
{
    // The panels are built once and kept; later shows just change their texts, so connections made
    // here are not doubled.
    if (m_networkLabel)
        return;
    m_networkLabel = label(m_backgroundPanel, QRect(10, 10, 230, 20),
                           QStringLiteral("QLabel{background:transparent;font-size:16px;color:#ffffff;}"));
    m_networkLabel->setAlignment(Qt::AlignCenter);
}

void CSlideMsgWidget::buildCallTroublePanel()
{
    if (m_callTroublePanel)
        return;
    m_callTroublePanel = new QWidget(m_backgroundPanel);
    m_callTroublePanel->setGeometry(10, 10, 265, 100);
    m_callTroublePanel->setStyleSheet(kTransparentPanel);
    // No text yet: the panel serves both trouble kinds, and showWidget() fills in title and
    // detail.
    m_callTitleLabel = label(m_callTroublePanel, QRect(0, 0, 240, 20),
                             QStringLiteral("QLabel{background:transparent;font-size:16px;font-weight:500;color:#FFFFFF;}"));
    closeButton(m_callTroublePanel, QRect(250, 5, 15, 15));
    m_callDetailLabel = label(m_callTroublePanel, QRect(0, 23, 265, 35),
                              QStringLiteral("QLabel{background:transparent;font-size:14px;color:#FFFFFF;}"));
    m_callDetailLabel->setWordWrap(true);
    YavClientGlobal::setWidgetOpacity(m_callDetailLabel, 0.5f);
    m_btRefresh = button(m_callTroublePanel, QRect(0, 68, 70, 28),
                         QStringLiteral("QPushButton{border:0px solid #EF4C4F;border-radius:14px;background-color:#EF4C4F;"
                                        "font-size:14px;color:#FFFFFF;}"),
                         QStringLiteral("刷新"));
    connect(m_btRefresh, &QPushButton::clicked, this, &CSlideMsgWidget::onRefreshClassClicked);
}

void CSlideMsgWidget::buildHelpPanel()
{
    if (m_helpPanel)
        return;
    m_helpPanel = new QWidget(m_backgroundPanel);
    m_helpPanel->setGeometry(10, 10, 170, 76);
    m_helpPanel->setStyleSheet(kTransparentPanel);
    label(m_helpPanel, QRect(0, 0, 140, 20), QStringLiteral("QLabel{font-size:16px;color:#FFFFFF;}"))
        ->setText(QStringLiteral("音视频连接不上？"));
    closeButton(m_helpPanel, QRect(158, 0, 12, 12));
    QLabel* detail = label(m_helpPanel, QRect(0, 20, 170, 32), QStringLiteral("QLabel{font-size:14px;color:#FFFFFF;}"));
    detail->setText(QStringLiteral("请联系老师或查看帮助"));
    YavClientGlobal::setWidgetOpacity(detail, 0.5f);
    QPushButton* link = button(m_helpPanel, QRect(0, 58, 60, 20),
                               QStringLiteral("QPushButton{border:0px solid #EF4C4F;background:transparent;font-size:14px;"
                                              "color:#6FB2FF;}"),
                               QStringLiteral("查看帮助"));
    connect(link, &QPushButton::clicked, this, &CSlideMsgWidget::onHelpClicked);
}

// Title, close button and detail get no geometry here because the two answer kinds use different
// widths; showWidget() sets it each time.
void CSlideMsgWidget::buildAnswerTimePanel()
{
    if (m_answerTimePanel)
        return;
    m_answerTimePanel = new QWidget(m_backgroundPanel);
    m_answerTimePanel->setStyleSheet(kTransparentPanel);
    m_answerTitleLabel = label(m_answerTimePanel, QRect(),
                               QStringLiteral("QLabel{" YQ_UI_FONT_CSS "font-size:16px;font-weight:500;color:#FFFFFF;}"));
    m_answerCloseButton = closeButton(m_answerTimePanel, QRect());
    m_answerDetailLabel = label(m_answerTimePanel, QRect(), QStringLiteral("QLabel{font-size:14px;color:#FFFFFF;}"));
    m_answerDetailLabel->setWordWrap(true);
    YavClientGlobal::setWidgetOpacity(m_answerDetailLabel, 0.5f);
    m_btEndNow = button(m_answerTimePanel, QRect(0, 68, 80, 28),
                        QStringLiteral("QPushButton{border:0px solid #EF4C4F;border-radius:14px;background-color:#EF4C4F;"
                                       YQ_UI_FONT_CSS "font-size:14px;color:#FFFFFF;line-height:14px;"
                                       "font-weight:400;}"),
                        QString());
    // Reads m_type at the moment of the click, so the one button ends whichever kind of answer is
    // showing then.
    connect(m_btEndNow, &QPushButton::clicked, this, [this] { endAnswer(m_type); });
    new CRequestGuard({m_btEndNow}, this);
    m_btSecond = button(m_answerTimePanel, QRect(110, 74, 80, 20),
                        QStringLiteral("QPushButton{border:none;background-color:transparent;" YQ_UI_FONT_CSS
                                       "font-size:16px;color:#76B7FD;line-height:16px;font-weight:400;}"),
                        QString());
}

void CSlideMsgWidget::fitTo(QWidget* content)
{
    // Leaves a margin of 10 on each side, matching content placed at (10, 10): the network label
    // of 230 by 20 gives a window of 250 by 40.
    setFixedSize(content->width() + 20, content->height() + 20);
    content->show();
}

void CSlideMsgWidget::showWidget(CSlideMsgWidget::WidgetType type)
{
    qDebug().noquote() << "CSlideMsgWidget::showWidget-" + QString::number(type);
    // While a trouble message is visible, any kind but Hide is turned down, even the other trouble
    // kind. The return comes before m_type and the timer are touched, so the message on screen
    // carries on unchanged.
    if (type != Hide && isVisible() && (m_type == CallTrouble || m_type == DeviceTrouble))
        return;
    m_type = type;
    // Otherwise the remaining seconds of an earlier network message would close the new one.
    if (m_hideTimer)
        m_hideTimer->stop();
    if (m_slideAnimation)
        m_slideAnimation->stop();
    // Panels not built yet are null, hence the check below. The cast gives the braced list a
    // single element type, which the loop needs.
    for (QWidget* content : {static_cast<QWidget*>(m_networkLabel), m_callTroublePanel, m_helpPanel, m_answerTimePanel}) {
        if (content)
            content->hide();
    }

    switch (type) {
    case Hide:
        hide();
        // Leaves here, because the code after the switch would show the window again.
        return;
    case NetworkPoor:
    case NetworkFair:
        buildNetworkLabel();
        m_networkLabel->setText(QStringLiteral("<font color=#ffffff>当前网络</font>")
                                + (type == NetworkPoor ? QStringLiteral("<font color=#EF4C4F>较差</font>")
                                                       : QStringLiteral("<font color=#FF9B1A>一般</font>"))
                                + QStringLiteral("<font color=#ffffff>，可能会有卡顿</font>"));
        fitTo(m_networkLabel);
        // The network kinds are the ones that close by themselves; the others stay until they are
        // closed or replaced.
        startHideTimer();
        break;
    case CallTrouble:
    case DeviceTrouble: {
        buildCallTroublePanel();
        const QString retry = QStringLiteral("可能音视频连接有问题，") + QStringLiteral("\r\n") + QStringLiteral("请刷新试试");
        if (type == CallTrouble) {
            m_callTitleLabel->setText(QStringLiteral("看不到画面或听不到声音？"));
            m_callDetailLabel->setText(retry);
        } else {
            m_callTitleLabel->setText(QStringLiteral("系统检测到你的音视频设备异常"));
            // Students get their own explanation about going on stage; other roles read the same
            // text as for CallTrouble.
            m_callDetailLabel->setText(CYqYavCore::instance()->isSelfStudent()
                                           ? QStringLiteral("可能会影响老师请你上台或连麦，") + QStringLiteral("\r\n")
                                                 + QStringLiteral("请刷新试试")
                                           : retry);
        }
        fitTo(m_callTroublePanel);
        break;
    }
    case ConnectHelp:
        buildHelpPanel();
        fitTo(m_helpPanel);
        break;
    case AnswerTimeExceeded:
    case YqlAnswerTimeExceeded: {
        buildAnswerTimePanel();
        // With 310 the title is 285 wide, the close button sits at 295 and the window becomes 330
        // wide; with 330 the values are 305, 315 and 350.
        const int w = type == AnswerTimeExceeded ? 310 : 330;
        m_answerTimePanel->setGeometry(10, 10, w, 100);
        m_answerTitleLabel->setGeometry(0, 0, w - 25, 20);
        m_answerCloseButton->setGeometry(w - 15, 0, 15, 15);
        m_answerDetailLabel->setGeometry(0, 23, w, 32);
        // The texts are translated on each show and not when the panel is built, so they follow
        // the language in use at that time.
        m_answerTitleLabel->setText(type == AnswerTimeExceeded ? tr("Do you need to end answer?")
                                                               : tr("Do you need to end YQL answer?"));
        m_answerDetailLabel->setText(tr("If you do not end the answer, the system will continue to be disabled"));
        m_btEndNow->setText(tr("End Now"));
        // The second button changes its meaning with the kind. Without dropping the old
        // connections, a click would also run the other kind's action, or emit the same signal
        // once for each earlier show.
        disconnect(m_btSecond, &QPushButton::clicked, nullptr, nullptr);
        if (type == AnswerTimeExceeded) {
            m_btSecond->setText(tr("Deal Later"));
            connect(m_btSecond, &QPushButton::clicked, this, &CSlideMsgWidget::onHideTimerTimeout);
        } else {
            m_btSecond->setText(tr("Goto view"));
            connect(m_btSecond, &QPushButton::clicked, this, &CSlideMsgWidget::sigGotoViewYQLAnswer);
        }
        fitTo(m_answerTimePanel);
        break;
    }
    default:
        // An unknown kind builds nothing and keeps the size it had.
        break;
    }

    // Must follow fitTo(), since the panel takes the window's new size and the slide starts from
    // the panel's width: 250 wide runs from x -250 to 0 in half a second.
    m_backgroundPanel->resize(size());
    if (!m_slideAnimation)
        m_slideAnimation = new QPropertyAnimation(m_backgroundPanel, "pos", this);
    m_slideAnimation->setDuration(500);
    m_slideAnimation->setStartValue(QPoint(-m_backgroundPanel->width(), 0));
    m_slideAnimation->setEndValue(QPoint(0, 0));
    m_slideAnimation->start();
    // The position depends on the window's height, so it is worked out after the size is final.
    posChange();
    show();
}

void CSlideMsgWidget::startHideTimer()
{
    if (!m_hideTimer) {
        m_hideTimer = new QTimer(this);
        m_hideTimer->setSingleShot(true);
        m_hideTimer->setInterval(5000);
        connect(m_hideTimer, &QTimer::timeout, this, &CSlideMsgWidget::onHideTimerTimeout);
    }
    // Starting a running timer begins its 5 s again.
    m_hideTimer->start();
}

// The tool window has its own screen position and does not move along with the classroom window,
// so the owner must call this when that window moves or changes size.
void CSlideMsgWidget::posChange()
{
    if (!m_window)
        return;
    const int coursewareLeft = CYqYavCore::instance()->uiMetrics.boardX;
    // In a window 800 high, a message 40 high gets the offset 800 - 40 - 60 = 700, so its lower
    // edge stays 60 above the window's.
    move(m_window->mapToGlobal(QPoint(0, 0)) + QPoint(coursewareLeft + 10, m_window->height() - height() - 60));
}

// The message is not hidden here. Kinds other than the two answer kinds do nothing.
void CSlideMsgWidget::endAnswer(CSlideMsgWidget::WidgetType type)
{
    if (type == YqlAnswerTimeExceeded) {
        emit sigEndYQLQuestion();
    } else if (type == AnswerTimeExceeded) {
        const int question = CYqYavCore::instance()->currentQuestion.seq;
        // A seq of 0 or less is taken as no current question, and no request goes out.
        if (question > 0)
            CSocketControl::instance()->endQuestion(question);
    }
}

void CSlideMsgWidget::onHideTimerTimeout()
{
    showWidget(Hide);
}

void CSlideMsgWidget::onRefreshClassClicked()
{
    // Hidden before the signal: a slot that shows a new message would otherwise be refused while
    // the trouble message is visible.
    showWidget(Hide);
    emit sigRefreshClass();
}

void CSlideMsgWidget::onHelpClicked()
{
    // Hiding after the signal would also take away a message that a slot has just shown.
    showWidget(Hide);
    emit sigHelp();
}
