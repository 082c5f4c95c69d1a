/*
 * Lays a dimmed overlay over the classroom window for sign-in, answer results, red packets, praise
 * flights or the PK ranking. showWidget places and shows the overlay, then builds the view for its
 * type inside the background panel. The views end in different ways: answers by their own
 * countdown, red packets when their queue is empty, the sign-in prompt by its button, others by
 * m_closeTimer. Each of these ends destroys the object. Arrival, click, tick and removal of red
 * packets share m_redPackets and m_grabbing. The PK ranking has to be created before it is shown.
 */
#include "CBriefCoveredMsgWidget.h"

#include "CElidedLabel.h"
#include "CGrabWidget.h"
#include "CRedPacketAnimationButton.h"
#include "CRequestGuard.h"
#include "CSmoothImageLabel.h"
#include "CSocketControl.h"
#include "CStudentHeadWidget.h"
#include "CWatchUpdateObject.h"
#include "CYqYavCore.h"
#include "ClassroomResources.h"
#include "IconGlyph.h"
#include "OutsideClose.h"
#include "SocketEventRecords.h"
#include "Utility.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"
#include "YqTrackAgent.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QMovie>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QVBoxLayout>
#include <QtPlugin>

#include <algorithm>

// Animated PNG through our own image-format plug-in.
Q_IMPORT_PLUGIN(YqApngImagePlugin)

namespace {

const QString kRoleCode = QStringLiteral("0090");
const QString kCrLf = QStringLiteral("\r\n");
// The background panel's style sheet reaches the widgets below it too, so each view sets this to
// avoid painting the dark shade a second time behind its own content.
const QString kTransparent = QStringLiteral("QWidget{background:transparent;}");
const QString kWhiteText = QStringLiteral("QLabel{font-size:26px;font-weight:500;color:#FFFFFF;}");

// Writes a number as tagged text for the tracker's event values: 5 becomes "json_int|5".
QString jsonInt(qint64 value)
{
    return QStringLiteral("json_int|%1").arg(value);
}

// A movie on a smoothly scaled label, started at once.
CSmoothImageLabel* movieLabel(QWidget* parent, const QRect& geometry, const QString& file, QObject* movieParent)
{
    auto* label = new CSmoothImageLabel(parent);
    label->setGeometry(geometry);
    // The label does not take ownership of the movie; movieParent does, and the callers here pass
    // the overlay.
    auto* movie = new QMovie(file, QByteArray(), movieParent);
    movie->setScaledSize(geometry.size());
    label->setMovie(movie);
    movie->start();
    return label;
}

// Shown again 300 ms later, after the animation has started.
void showLater(QWidget* widget)
{
    widget->hide();
    // With the widget as context, the call is dropped if the widget is destroyed within the 300
    // ms.
    QTimer::singleShot(300, widget, [widget] { widget->show(); });
}

// Works on its own copy and sorts it, so the order of choosing does not matter: C, A gives "AC".
QString sortedJoined(QStringList values)
{
    std::sort(values.begin(), values.end());
    return values.join(QString());
}

} // namespace

// The type given here fixes the overlay's offset and whether the packet tick runs; the content
// comes later, from showWidget or the PK methods. The parent is also the window to cover.
CBriefCoveredMsgWidget::CBriefCoveredMsgWidget(WidgetType type, QWidget* parent)
    : CToolControlWidget<QWidget>(parent)
    , m_type(type)
    , m_window(parent)
{
    classroomresources::init();
    setObjectName(QStringLiteral("CBriefCoveredMsgWidget"));
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    // Red packets leave the banner at the top free. With a window 800 high and a banner of 60, the
    // overlay starts 60 down and is 740 high.
    m_offset = type == RedPacketsArrived ? QPoint(0, ui.bannerHeight) : QPoint(0, 0);
    if (parent)
        resize(parent->width(), parent->height() - m_offset.y());
    // Qt::Tool makes this a window of its own, although the parent still owns it.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // No effect on Linux: tool windows show whether or not the application is active.
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setAttribute(Qt::WA_TranslucentBackground);
    // close() therefore also destroys the overlay once control is back in the event loop; a raw
    // pointer kept elsewhere is dead afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // Closed from outside, the overlay takes its close (the answer badge's) or its sign-in, when
    // it shows one; any other overlay goes on its own time or by its own buttons.
    OutsideClose::runRoad(this, [this] {
        // Looked up by object name at the time of closing, as the buttons are made later by
        // createAnswerWidget and createSignInWidget; the names there must match these.
        OutsideClose::pressFirstShown({findChild<QPushButton*>(QStringLiteral("answerClose")),
                                       findChild<QPushButton*>(QStringLiteral("btSignIn"))});
    });

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_backgroundPanel = new QWidget(this);
    m_backgroundPanel->setObjectName(QStringLiteral("briefBackground"));
    m_backgroundPanel->setStyleSheet(QStringLiteral("QWidget{background-color:rgba(0,0,0,0.7);}"));
    outer->addWidget(m_backgroundPanel);
    // Views are added to this layout, which centres a view of fixed size. Nothing here takes an
    // earlier view out, so a second visible one stands beside the first.
    m_backgroundLayout = new QHBoxLayout(m_backgroundPanel);
    m_backgroundLayout->setContentsMargins(0, 0, 0, 0);

    m_closeTimer.setSingleShot(true);
    // The default showing time. start(ms) replaces this interval, so a later start() without a
    // number uses the last one given.
    m_closeTimer.setInterval(5000);
    connect(&m_closeTimer, &QTimer::timeout, this, &CBriefCoveredMsgWidget::onCloseTimerTimeout);

    // The tick starts before any packet is queued, and a tick that finds the queue empty closes
    // the overlay, so the first packet has to be added within a second.
    if (type == RedPacketsArrived) {
        m_redPacketTimer = new QTimer(this);
        m_redPacketTimer->setInterval(1000);
        connect(m_redPacketTimer, &QTimer::timeout, this, &CBriefCoveredMsgWidget::onReceivedRedPacketTimer);
        m_redPacketTimer->start();
    }
}

CBriefCoveredMsgWidget::~CBriefCoveredMsgWidget() = default;

void CBriefCoveredMsgWidget::followWindow()
{
    if (!m_window)
        return;
    // A tool window is placed on the screen; a child (the praise flights) in its window.
    move(isWindow() ? m_window->mapToGlobal(QPoint(0, 0)) + m_offset : m_offset);
}

// What value means depends on the type: coins for sign-in results, right and wrong answers and
// grabbed packets, but the packet's id for an arriving one, which alone uses text1 and text2.
void CBriefCoveredMsgWidget::showWidget(CBriefCoveredMsgWidget::WidgetType type, qint64 value, QString text1,
                                        QString text2)
{
    qDebug().noquote() << "CBriefCoveredMsgWidget::showWidget-" + QString::number(type);
    followWindow();
    // A red packet that comes while a grab is out waits, hidden, until the grab's result has gone.
    const bool waitHidden = type == RedPacketsArrived && m_grabbing;
    if (!waitHidden)
        show();
    YqTrackAgent* tracker = YqTrackAgent::instance();
    switch (type) {
    case SignInPrompt:
        createSignInWidget(classroomresources::dataFile(QStringLiteral("/gif/sign_in.gif")),
                           QStringLiteral("养成准时上课好习惯～ ") + kCrLf + QStringLiteral("还可获得棱光币哟"), true);
        // The prompt has no time limit: it stays until the button is pressed or it is closed from
        // outside.
        m_closeTimer.stop();
        break;
    case SignedInOnTime:
    case SignedInLate: {
        const bool late = type == SignedInLate;
        const QString text =
            late ? QStringLiteral("<div><label style='color: #FFFFFF;font-size:14px;'>棱光币 </label><span style='color:#FF6F28; "
                                  "font-size:18px;'>+%1</span><p style='color:#FFFFFF;font-size:14px;margin:0;padding:0;'>迟到啦，"
                                  "下次一定要准时哦</p></div>")
                 : QStringLiteral("<div><label style='color: #FFFFFF; font-size:14px;'>棱光币 </label><span style='color:#FF6F28; "
                                  "font-size:18px;'>+%1</span><p style='color:#FFFFFF;font-size:14px;margin:0;padding:0;'>准时上课"
                                  "的你会越来越优秀</p></div>");
        createSignInWidget(classroomresources::dataFile(late ? QStringLiteral("/gif/sign_in_late.gif")
                                                             : QStringLiteral("/gif/sign_in_success.gif")),
                           text.arg(value), false);
        m_closeTimer.start();
        break;
    }
    case AnswerRight:
    case AnswerWrong:
    case AnswerHandedIn:
    case YqlAnswerHandedIn:
    case AnswerAfterEnd:
    case YqlAnswerRight:
    case YqlAnswerWrong:
    case YqlNotAnswered:
    case AnswerNotAnswered:
        createAnswerWidget(type, value);
        break;
    case RedPacketsArrived:
        // New packets go to the end and the first one is shown, so an earlier packet is offered
        // before a later one. The 58 is the number of ticks it may wait.
        m_redPackets.append(RedPacket{value, text1, text2, 58});
        showRedPacketsReceivedWidget();
        tracker->onEventTriger4NormalType(QStringLiteral("rrrdp"), kRoleCode);
        break;
    case RedPacketGrabbed:
        createRedPacketGrabbedWidget(value);
        m_closeTimer.start(3500);
        // The event's success field holds an outcome code: 0 for a packet grabbed, 1 for one
        // missed.
        tracker->onEventTriger4NormalType(
            QStringLiteral("rprp"), {{QStringLiteral("redPackNum"), jsonInt(value)}, {QStringLiteral("success"), jsonInt(0)}},
            kRoleCode);
        break;
    case RedPacketMissed:
        createRedPacketMissedWidget();
        m_closeTimer.start(5000);
        tracker->onEventTriger4NormalType(
            QStringLiteral("rprp"), {{QStringLiteral("redPackNum"), jsonInt(0)}, {QStringLiteral("success"), jsonInt(1)}},
            kRoleCode);
        break;
    default:
        // A type without a view here still ends: the overlay goes after the interval.
        m_closeTimer.start();
        break;
    }
    if (!waitHidden)
        raise();
}

// Both points are screen coordinates. Several flights may run in one overlay: the counter holds
// how many are still going, and onPraiseAnimationFinished takes one off for each that lands.
void CBriefCoveredMsgWidget::showWidget(CBriefCoveredMsgWidget::WidgetType type, const QPoint& startGlobal,
                                        const QPoint& endGlobal, QString praiseType, QString userName)
{
    qDebug().noquote() << "CBriefCoveredMsgWidget::showWidget-" + QString::number(type);
    followWindow();
    show();
    if (type == PraiseAnimation) {
        ++m_runningPraiseAnimations;
        if (!userName.isEmpty())
            m_praisedUserNames.append(userName);
        addPraiseAnimation(startGlobal, endGlobal, praiseType);
        // Each new praise starts the five seconds afresh. The timer is the way out when a movie
        // never finishes and its flight never starts.
        m_closeTimer.start(5000);
    } else {
        m_closeTimer.start();
    }
    raise();
}

// Stacks a movie and a text, 298 + 100 = 398 pixels high. The prompt uses it with the button, the
// results without.
void CBriefCoveredMsgWidget::createSignInWidget(const QString& movieFile, const QString& text, bool withButton)
{
    auto* view = new QWidget(m_backgroundPanel);
    view->setObjectName(QStringLiteral("signInView"));
    view->setFixedSize(520, 398);
    view->setStyleSheet(kTransparent);
    movieLabel(view, QRect(0, 0, 520, 298), movieFile, this);
    auto* label = new QLabel(view);
    label->setObjectName(QStringLiteral("signInText"));
    label->setGeometry(0, 298, 520, 100);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel{font-size:14px;color:#FFFFFF;}"));
    label->setText(text);
    if (withButton) {
        auto* button = new QPushButton(QStringLiteral("签到"), view);
        button->setObjectName(QStringLiteral("btSignIn"));
        // Centred, 260 - 55 = 205 from the left, and half over the movie: 22 of its 44 pixels lie
        // above y 298 and 22 below, on the text label.
        button->setGeometry(520 / 2 - 55, 276, 110, 44);
        button->setStyleSheet(QStringLiteral("QPushButton{border:0px solid #EF4C4F;border-radius:22px;background-color:#EF4C4F;"
                                             "font-size:16px;color:#FFFFFF;}"));
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, &CBriefCoveredMsgWidget::onBtSignInClicked);
        // The prompt goes only when the event loop comes round: a click queued behind the first
        // would sign in again.
        new CRequestGuard({button}, this);
    }
    // The overlay is already on screen here; adding the view to the layout is what gets it shown.
    m_backgroundLayout->addWidget(view);
}

// Makes all the parts first, then the switch lays out those that the type needs and picks the
// movie. The right and the given answer are read from the core, so they must be set there before
// the call; value is the number of coins.
void CBriefCoveredMsgWidget::createAnswerWidget(WidgetType type, qint64 value)
{
    auto* view = new QWidget(m_backgroundPanel);
    view->setObjectName(QStringLiteral("answerView"));
    view->setFixedSize(480, 480);
    view->setStyleSheet(kTransparent);
    auto* animation = new CSmoothImageLabel(view);
    animation->setObjectName(QStringLiteral("answerAnimation"));
    animation->setGeometry(0, 0, 480, 480);
    auto* movie = new QMovie(view);

    auto* content = new QWidget(animation);
    content->setObjectName(QStringLiteral("answerContent"));
    content->setGeometry(0, 260, 480, 160);
    content->setStyleSheet(kTransparent);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 34);
    contentLayout->setSpacing(0);

    const QString caption = QStringLiteral("QLabel{background:transparent;font-size:16px;" YQ_UI_FONT_CSS "font-weight:500;"
                                           "color:%1;line-height:18px;}");
    auto* answerBox = new QWidget(content);
    answerBox->setObjectName(QStringLiteral("answerBox"));
    answerBox->setFixedSize(210, 67);
    answerBox->setStyleSheet(QStringLiteral("QWidget{background:#EDF8FF;border-radius:16px;}"));
    auto* boxLayout = new QVBoxLayout(answerBox);
    boxLayout->setContentsMargins(0, 10, 0, 10);
    boxLayout->setSpacing(10);
    QLabel* values[2] = {nullptr, nullptr};
    const QString captions[2] = {QStringLiteral("正确答案:"), QStringLiteral("你的答案:")};
    const QString colours[2] = {QStringLiteral("#2AD746"), QStringLiteral("#EF4C4F")};
    for (int i = 0; i < 2; ++i) {
        auto* row = new QHBoxLayout();
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* captionLabel = new QLabel(captions[i], answerBox);
        captionLabel->setFixedSize(80, 18);
        captionLabel->setStyleSheet(caption.arg(QStringLiteral("#999999")));
        values[i] = new QLabel(answerBox);
        values[i]->setTextFormat(Qt::PlainText); // answers as typed
        values[i]->setObjectName(i ? QStringLiteral("ownAnswer") : QStringLiteral("correctAnswer"));
        values[i]->setStyleSheet(caption.arg(colours[i]));
        row->addStretch();
        row->addWidget(captionLabel);
        row->addWidget(values[i]);
        row->addStretch();
        boxLayout->addLayout(row);
    }

    auto* message = new QLabel(content);
    message->setObjectName(QStringLiteral("answerMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setFixedWidth(430);
    message->setMinimumHeight(35);

    auto* coinRow = new QWidget(content);
    coinRow->setObjectName(QStringLiteral("answerCoinRow"));
    coinRow->setFixedSize(450, 40);
    coinRow->setStyleSheet(kTransparent);
    auto* coinLayout = new QHBoxLayout(coinRow);
    coinLayout->setContentsMargins(0, 0, 0, 0);
    coinLayout->setSpacing(10);
    auto* coinIcon = new QLabel(coinRow);
    coinIcon->setScaledContents(true);
    coinIcon->setStyleSheet(QStringLiteral("QLabel{min-width:32px;max-width:32px;min-height:32px;max-height:32px;"
                                           "background:transparent;background-repeat:no-repeat;image:url(:res/images/coin.png);}"));
    auto* coinCount = new QLabel(coinRow);
    coinCount->setObjectName(QStringLiteral("answerCoinCount"));
    coinCount->setStyleSheet(QStringLiteral("QLabel{min-width:43px;max-width:120px;min-height:24px;max-height:26px;"
                                            "background:transparent;border:none;" YQ_UI_FONT_CSS "font-weight:600;"
                                            "font-size:28px;color:#FF673D;line-height:27px;}"));
    coinLayout->addStretch();
    coinLayout->addWidget(coinIcon);
    coinLayout->addWidget(coinCount);
    coinLayout->addStretch();

    // The countdown badge: this overlay's own seconds.
    auto* badge = new QWidget(view);
    badge->setObjectName(QStringLiteral("answerCountdown"));
    badge->setGeometry(view->width() - 100, 50, 70, 30);
    badge->setStyleSheet(QStringLiteral("QWidget{background:rgba(255, 255, 255, 0.2);border-radius:15px;}"));
    auto* badgeLayout = new QHBoxLayout(badge);
    badgeLayout->setContentsMargins(11, 0, 11, 0);
    badgeLayout->setSpacing(13);
    m_answerSeconds = 3;
    m_answerSecondsLabel = new QLabel(badge);
    m_answerSecondsLabel->setObjectName(QStringLiteral("answerSeconds"));
    m_answerSecondsLabel->setFixedSize(30, 14);
    m_answerSecondsLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;font-size:16px;" YQ_UI_FONT_CSS
                                                       "font-weight:400;color:#FFFFFF;line-height:22px;}"));
    m_answerSecondsLabel->setText(QString::number(m_answerSeconds) + QLatin1Char('S'));
    // The close button's text is a private-use character, which needs an icon font to appear as a
    // picture.
    YavClientGlobal::initIconFont();
    auto* closeButton = new QPushButton(badge);
    closeButton->setObjectName(QStringLiteral("answerClose"));
    closeButton->setFlat(true);
    closeButton->setFixedSize(14, 14);
    IconGlyph::apply(closeButton, 14);
    closeButton->setText(QString(QChar(0xE70F)));
    closeButton->setStyleSheet(QStringLiteral("QPushButton{background:transparent;color:#FFFFFF;border-radius:0px;}"));
    closeButton->setFocusPolicy(Qt::NoFocus);
    closeButton->setCursor(Qt::PointingHandCursor);
    badgeLayout->addStretch();
    badgeLayout->addWidget(m_answerSecondsLabel);
    badgeLayout->addWidget(closeButton);
    badgeLayout->addStretch();
    m_answerTimer = new QTimer(this);
    m_answerTimer->setInterval(1000);
    connect(m_answerTimer, &QTimer::timeout, this, &CBriefCoveredMsgWidget::onAnswerCountdownTick);
    connect(closeButton, &QPushButton::clicked, this, [this] {
        // Stopped first, as the overlay lives on until the event loop deletes it and a tick could
        // still come.
        m_answerTimer->stop();
        m_answerSeconds = 3;
        close();
    });
    m_answerTimer->start();

    // Right-aligned in the 480-pixel content, the 450-pixel coin row starts at x 30 and the
    // 430-pixel message at 50, so both stand somewhat right of the middle.
    const Qt::Alignment added = Qt::AlignRight | Qt::AlignVCenter;
    const QString rightStyle = QStringLiteral("QLabel{background:transparent;border:none;font-size:18px;" YQ_UI_FONT_CSS
                                              "font-weight:500;color:#FF673D;line-height:27px;}");
    QString movieFile;
    contentLayout->addStretch();
    // Hidden explicitly, because Qt shows children along with their parent: a part that the type
    // does not lay out would otherwise appear in the content's top left corner.
    answerBox->hide();
    coinRow->hide();
    message->hide();
    switch (type) {
    case AnswerRight:
    case YqlAnswerRight:
        movieFile = QStringLiteral("/apng/right.apng");
        // 9999 reads +9999, while 10000 or more reads 1w+, which keeps the label short.
        coinCount->setText(value > 9999 ? QStringLiteral("1w+") : QStringLiteral("+%1").arg(value));
        contentLayout->addWidget(coinRow, 0, added);
        contentLayout->addSpacing(25);
        showLater(coinRow);
        message->setStyleSheet(rightStyle);
        message->setText(QStringLiteral("棒棒哒，继续保持哦！"));
        contentLayout->addWidget(message, 0, added);
        showLater(message);
        break;
    case AnswerWrong:
    case YqlAnswerWrong: {
        movieFile = QStringLiteral("/apng/wrong.apng");
        CYqYavCore* core = CYqYavCore::instance();
        // The Yql type takes both texts from the blank question's record. The other joins the
        // option lists in sorted order, so the two lines are easy to compare.
        const QString correct = type == YqlAnswerWrong ? core->yqlBlankQuestion.rightAnswer
                                                       : sortedJoined(core->questionNormOptions);
        const QString own = type == YqlAnswerWrong ? core->yqlBlankQuestion.answerStr
                                                   : sortedJoined(core->questionSubmittedOptions);
        // Twelve pixels a character, by the longer text, for both labels, so the two rows line up:
        // AC against ABD gives 3 * 12 = 36.
        const QSize valueSize(12 * qMax(correct.size(), own.size()), 18);
        values[0]->setFixedSize(valueSize);
        values[1]->setFixedSize(valueSize);
        values[0]->setText(correct);
        values[1]->setText(own);
        auto* boxRow = new QHBoxLayout();
        boxRow->addStretch();
        // The 480 pixels hold 210 of box, 30 here and 120 for each stretch, so the box starts at
        // 150 and its middle, 255, is also that of the coin row.
        boxRow->addSpacing(30);
        boxRow->addWidget(answerBox);
        boxRow->addStretch();
        contentLayout->addLayout(boxRow);
        showLater(answerBox);
        coinCount->setStyleSheet(QStringLiteral("QLabel{min-width:43px;max-width:120px;min-height:24px;max-height:26px;"
                                                "background:transparent;border:none;font-size:28px;" YQ_UI_FONT_CSS
                                                "font-weight:600;color:#44B7FD;line-height:23px;}"));
        coinCount->setText(QStringLiteral("+%1").arg(value));
        contentLayout->addWidget(coinRow, 0, added);
        contentLayout->addSpacing(25);
        showLater(coinRow);
        break;
    }
    case AnswerHandedIn:
    case YqlAnswerHandedIn:
        movieFile = QStringLiteral("/apng/success.apng");
        message->setStyleSheet(rightStyle);
        message->setText(QStringLiteral("提前交卷的你，真优秀!"));
        contentLayout->addWidget(message, 0, added);
        showLater(message);
        break;
    case AnswerAfterEnd:
        movieFile = QStringLiteral("/apng/finish.apng");
        message->setStyleSheet(QStringLiteral("QLabel{background:transparent;border:none;font-size:18px;" YQ_UI_FONT_CSS
                                              "font-weight:500;color:#44B7FD;line-height:27px;}"));
        message->setText(QStringLiteral("老师已收到你的答卷") + QLatin1Char('\n') + QStringLiteral("下次再早一点点提交哦!"));
        contentLayout->addWidget(message, 0, added);
        showLater(message);
        break;
    default:
        movieFile = QStringLiteral("/apng/notAnswer.apng");
        message->setStyleSheet(QStringLiteral("QLabel{background:transparent;border:none;font-size:18px;" YQ_UI_FONT_CSS
                                              "font-weight:400;color:#98A1AF;line-height:27px;}"));
        message->setText(QStringLiteral("积极作答，才能获得奖励哦!"));
        contentLayout->addWidget(message, 0, added);
        showLater(message);
        break;
    }
    // A two-line message keeps both lines: the label grows from its 35 px.
    message->setFixedHeight(qMax(35, message->sizeHint().height()));

    CYqYavCore* core = CYqYavCore::instance();
    // Cleared only after the switch has read them, so the next question does not start with this
    // one's answers. The blank question's record is left as it is.
    core->questionNormOptions.clear();
    core->questionSubmittedOptions.clear();
    core->questionResultText = QString();
    contentLayout->addStretch();
    movie->setFileName(classroomresources::dataFile(movieFile));
    movie->setScaledSize(QSize(480, 480));
    animation->setMovie(movie);
    movie->start();
    animation->show();
    m_backgroundLayout->addWidget(view);
}

// The label starts at 3S; the first tick shows 2S, the second 1S, and the third finds 1, below 2,
// and closes. The overlay thus stays about three seconds.
void CBriefCoveredMsgWidget::onAnswerCountdownTick()
{
    if (m_answerSeconds < 2) {
        m_answerSeconds = 3;
        m_answerTimer->stop();
        close();
        return;
    }
    --m_answerSeconds;
    m_answerSecondsLabel->setText(QString::number(m_answerSeconds) + QLatin1Char('S'));
}

// ---- red packets -----------------------------------------------------------------------------

void CBriefCoveredMsgWidget::createRedPacketsReceivedWidget()
{
    // One button serves all packets: later ones change its picture and text through
    // showRedPacketsReceivedWidget, which has nothing to fill in until this method has run.
    if (m_redPacketButton)
        return;
    auto* view = new QWidget(m_backgroundPanel);
    view->setObjectName(QStringLiteral("redPacketView"));
    view->setFixedSize(260, 300);
    view->setStyleSheet(kTransparent);
    auto* watcher = new CWatchUpdateObject(view, this);
    m_redPacketButton = new CRedPacketAnimationButton(view);
    m_redPacketButton->setGeometry(0, 0, 260, 300);
    m_redPacketButton->setFocusPolicy(Qt::NoFocus);
    m_redPacketButton->setCursor(Qt::PointingHandCursor);
    connect(m_redPacketButton, &QPushButton::clicked, this, &CBriefCoveredMsgWidget::onBtGrabRedPacketsClicked);
    // Until the grab's answer: a second press queued behind the first would grab again.
    new CRequestGuard({m_redPacketButton}, m_redPacketButton);
    watcher->addWatchObjectWithoutQtVersion(m_redPacketButton);
    m_backgroundLayout->addWidget(view);

    // The button breathes.
    auto* breathing = new QSequentialAnimationGroup(this);
    breathing->setLoopCount(-1);
    const QRect wide(0, 0, 260, 300);
    const QRect narrow(20, 20, 220, 260);
    for (const auto& step : {std::make_pair(wide, narrow), std::make_pair(narrow, wide)}) {
        auto* animation = new QPropertyAnimation(m_redPacketButton, "geometry", breathing);
        animation->setDuration(1000);
        animation->setStartValue(step.first);
        animation->setEndValue(step.second);
        breathing->addAnimation(animation);
    }
    breathing->start();
}

// Shows the first packet in the queue. It runs for each arrival and again when the first packet
// has timed out and another takes its place.
void CBriefCoveredMsgWidget::showRedPacketsReceivedWidget()
{
    QWidget* mainWindow = CYqYavCore::instance()->classroomWindow;
    if (mainWindow && mainWindow->isMinimized()) {
        mainWindow->showNormal();
        mainWindow->activateWindow();
    }
    // While a grab is out the overlay stays hidden: its first packet is the one being grabbed.
    if (m_redPackets.isEmpty() || m_grabbing)
        return;
    const RedPacket& first = m_redPackets.first();
    const bool random = first.type == QLatin1String("RANDOM");
    // A RANDOM packet gets its own picture and a call to grab quickly; other types read as a
    // packet sent to the student. Without the button, just the overlay is shown.
    if (m_redPacketButton)
        m_redPacketButton->updateImageInfo(random ? QStringLiteral(":res/images/background/red_packet_ping.png")
                                                  : QStringLiteral(":res/images/background/red_packet_img.png"),
                                           first.sender,
                                           kCrLf + (random ? QStringLiteral("发红包啦！快抢吧～") : QStringLiteral("给你发了一个红包~")));
    show();
    raise();
}

// Takes a second off each packet and drops those at zero; a packet starting at 58 goes on the 58th
// tick. The count goes on while the overlay is hidden during a grab.
void CBriefCoveredMsgWidget::onReceivedRedPacketTimer()
{
    bool firstRemoved = false;
    // Backwards, so that a removal does not shift the packets still to be visited. With 1, 30 and
    // 1 seconds left, the last goes, the middle becomes 29, the first goes, and the middle one is
    // next to be shown.
    for (int i = m_redPackets.size() - 1; i >= 0; --i) {
        if (--m_redPackets[i].secondsLeft <= 0) {
            m_redPackets.removeAt(i);
            firstRemoved |= i == 0;
        }
    }
    if (m_redPackets.isEmpty()) {
        if (m_redPacketTimer)
            m_redPacketTimer->stop();
        close();
        return;
    }
    if (firstRemoved)
        showRedPacketsReceivedWidget();
}

void CBriefCoveredMsgWidget::onBtGrabRedPacketsClicked()
{
    // One grab at a time: the overlay stays hidden until its result has gone.
    if (m_redPackets.isEmpty() || m_grabbing)
        return;
    // The id is kept because the packet may time out of the queue before the answer comes.
    m_grabbingRedPacketId = m_redPackets.first().id;
    // Set before the request is sent; from here showWidget and showRedPacketsReceivedWidget keep
    // the overlay hidden.
    m_grabbing = true;
    CSocketControl::instance()->grab_red_packet(m_grabbingRedPacketId);
    // Hidden rather than closed: closing would destroy the queue with the packets still waiting.
    hide();
}

// Ends the grab and takes its packet out. The id is compared because the queue may have moved on:
// if 7 was grabbed but timed out, 8 is now first and must stay. With packets left, showing them
// again is up to showRedPacketsReceivedWidget.
void CBriefCoveredMsgWidget::removeCurRedPacketsReceivedWidget()
{
    m_grabbing = false;
    if (!m_redPackets.isEmpty() && m_redPackets.first().id == m_grabbingRedPacketId)
        m_redPackets.removeFirst();
    if (m_redPackets.isEmpty()) {
        if (m_redPacketTimer)
            m_redPacketTimer->stop();
        close();
    }
}

void CBriefCoveredMsgWidget::createRedPacketGrabbedWidget(qint64 coins)
{
    auto* view = new QWidget(m_backgroundPanel);
    view->setObjectName(QStringLiteral("redPacketGrabbedView"));
    view->setFixedSize(700, 394);
    view->setStyleSheet(kTransparent);
    movieLabel(view, QRect(0, 0, 700, 394), classroomresources::dataFile(QStringLiteral("/gif/get_red_pkg.gif")), this);
    auto* label = new QLabel(view);
    label->setObjectName(QStringLiteral("redPacketCoins"));
    label->setGeometry(0, 100, 700, 30);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(kWhiteText);
    label->setText(QStringLiteral("恭喜你，棱光币 +") + QString::number(coins));
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("redacceptsuccess"),
                                                       {{QStringLiteral("count"), jsonInt(coins)}}, kRoleCode);
    m_backgroundLayout->addWidget(view);
}

void CBriefCoveredMsgWidget::createRedPacketMissedWidget()
{
    auto* view = new QWidget(m_backgroundPanel);
    view->setObjectName(QStringLiteral("redPacketMissedView"));
    view->setFixedSize(360, 338);
    view->setStyleSheet(kTransparent);
    auto* label = new QLabel(view);
    label->setGeometry(0, 0, 360, 50);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(kWhiteText);
    label->setText(QStringLiteral("呜,什么都没有抢到～"));
    movieLabel(view, QRect(0, 50, 360, 288), classroomresources::dataFile(QStringLiteral("/gif/missed_red_pkg.gif")), this);
    m_backgroundLayout->addWidget(view);
}

// ---- praise ----------------------------------------------------------------------------------

void CBriefCoveredMsgWidget::addPraiseAnimation(const QPoint& startGlobal, const QPoint& endGlobal,
                                                const QString& praiseType)
{
    // Takes the dark shade away, so the classroom stays visible under the flight.
    m_backgroundPanel->setStyleSheet(QStringLiteral("QWidget{background:rgba(255, 255, 255, 0.01);}"));
    // Half the label's side is taken off each time, which centres all three places on the given
    // points. In screen terms, a start at 500, 400 puts the 240-pixel label at 380, 280 and the
    // 120-pixel one at 440, 340.
    const QPoint a = m_backgroundPanel->mapFromGlobal(startGlobal - QPoint(120, 120));
    const QPoint s = m_backgroundPanel->mapFromGlobal(startGlobal - QPoint(60, 60));
    const QPoint e = m_backgroundPanel->mapFromGlobal(endGlobal - QPoint(60, 60));
    static const QMap<QString, QString> files = {
        {QStringLiteral("FLOWER"), QStringLiteral(":res1/images1/praise/flower.apng")},
        {QStringLiteral("THUMB_UP"), QStringLiteral(":res1/images1/praise/thumbs_up.apng")},
        {QStringLiteral("CROWN"), QStringLiteral(":res1/images1/praise/crown.apng")},
        {QStringLiteral("CANDY"), QStringLiteral(":res1/images1/praise/candy.apng")},
    };
    auto* label = new CSmoothImageLabel(m_backgroundPanel);
    label->setObjectName(QStringLiteral("praiseFlight"));
    label->setStyleSheet(QStringLiteral("QLabel{background:transparent;}"));
    label->setGeometry(QRect(a, QSize(240, 240)));
    label->setScaledContents(true);
    auto* movie = new QMovie(files.value(praiseType), QByteArray(), this);
    label->setMovie(movie);
    auto* flight = new QPropertyAnimation(label, "geometry", this);
    flight->setDuration(1000);
    flight->setStartValue(QRect(s, QSize(120, 120)));
    flight->setEndValue(QRect(e, QSize(120, 120)));
    // The movie first plays in place at 240 pixels, and its end starts the one-second flight at
    // 120. A movie that loops for ever would never get here.
    connect(movie, &QMovie::finished, flight, [flight] { flight->start(); });
    connect(flight, &QPropertyAnimation::finished, this, &CBriefCoveredMsgWidget::onPraiseAnimationFinished);
    movie->start();
    // The label is in no layout, and a child added to a panel already on screen stays hidden until
    // it is shown.
    label->show();
}

// Waits for the last flight: with two running, the first to land leaves 1 and returns, the second
// leaves 0 and reports the end.
void CBriefCoveredMsgWidget::onPraiseAnimationFinished()
{
    if (--m_runningPraiseAnimations > 0)
        return;
    m_runningPraiseAnimations = 0;
    emit sigEndPraiseAnimation(m_bRecordWonderfulMoment);
    // With m_bRecordWonderfulMoment set, the overlay is kept after the signal, and m_closeTimer
    // goes on running for it.
    if (!m_bRecordWonderfulMoment) {
        m_closeTimer.stop();
        deleteLater();
    }
}

// ---- PK rank result --------------------------------------------------------------------------

void CBriefCoveredMsgWidget::createPkRankResultWidget(const AnswerRankInfo& info)
{
    // One entry for each member in the group's ranking. This has to run before
    // showPkRankResultWidget, which takes a picture of the panel.
    m_pkRankResultWidget = new QWidget(m_backgroundPanel);
    m_pkRankResultWidget->setObjectName(QStringLiteral("pkRankResult"));
    m_pkRankResultWidget->setStyleSheet(QStringLiteral("QWidget{background:#ffffff;border:8px solid #ffdd88;border-radius:22px;}"));
    m_pkRankResultWidget->setFixedSize(540, 216);
    auto* layout = new QHBoxLayout(m_pkRankResultWidget);
    // 58 + 100 + 58 = 216: the margins leave exactly the height of an entry.
    layout->setContentsMargins(0, 58, 0, 58);
    layout->setSpacing(0);
    const int entries = info.myUserGroupRanks.size();
    // Each entry takes 62 and a gap of 20, with no gap after the last, hence the + 20. Three
    // entries give (560 - 246) / 2 = 157 on each side, and 157 + 226 + 157 = 540. Six still fit,
    // with 34 a side; seven would need 554.
    const int side = (540 + 20 - 82 * entries) / 2;
    QFont nameFont(QStringLiteral(YQ_UI_FONT_FAMILY));
    nameFont.setPixelSize(12);
    nameFont.setWeight(QFont::Normal);
    for (int i = 0; i < entries; ++i) {
        const UserAnswerRankInfo& entry = info.myUserGroupRanks.at(i);
        layout->addSpacing(i == 0 ? side : 20);
        const QString colour = entry.isSelf ? QStringLiteral("#FFF6DC") : QStringLiteral("#F8F8F8");
        auto* item = new QWidget(m_pkRankResultWidget);
        item->setObjectName(QStringLiteral("pkRankItem"));
        item->setFixedSize(62, 100);
        item->setStyleSheet(QStringLiteral("QWidget{background:%1;border:0px; border-top-left-radius:31px; "
                                           "border-top-right-radius:31px;border-bottom-left-radius:10px; "
                                           "border-bottom-right-radius:10px;}")
                                .arg(colour));
        auto* column = new QVBoxLayout(item);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);

        auto* head = new CStudentHeadWidget(item);
        head->setObjectName(QStringLiteral("head_widget"));
        head->setFixedSize(36, 36);
        head->setStyleSheet(QStringLiteral("#head_widget{background:transparent;border:0px;border-radius:0px;}"));
        head->updateHeadImage(entry.userAvatar, true, false);
        column->addWidget(head, 0, Qt::AlignHCenter);

        auto* name = new CElidedLabel(item);
        name->setObjectName(QStringLiteral("name_label"));
        name->setTextFont(nameFont);
        name->setAlignment(Qt::AlignCenter);
        name->setContextMenuPolicy(Qt::NoContextMenu);
        // Set before the style sheet, whose rules choose by it: a later change of the property
        // would not restyle the label by itself.
        name->setProperty("isSelf", entry.isSelf);
        name->setStyleSheet(QStringLiteral(
            "CBriefCoveredMsgWidget CElidedLabel#name_label[isSelf=\"true\"]{min-width:56px;max-width:56px;min-height:14px;"
            "max-height:14px;background:transparent;border:1px solid #FFF6DC;border-radius:0px;font-size:12px;"
            YQ_UI_FONT_CSS "font-weight:400;line-height:20px;color:#FF6838;}"
            "CBriefCoveredMsgWidget CElidedLabel#name_label[isSelf=\"false\"]{min-width:56px;max-width:56px;min-height:14px;"
            "max-height:14px;background:transparent;border:1px solid #F8F8F8;border-radius:0px;font-size:12px;"
            YQ_UI_FONT_CSS "font-weight:400;line-height:20px;color:#333333;}"));
        name->setText(entry.isSelf ? QStringLiteral("我") : Utility::getElidedText(nameFont, entry.userName, 60));
        column->addWidget(name, 0, Qt::AlignHCenter);
        column->addSpacing(10);

        auto* coins = new QHBoxLayout();
        coins->setContentsMargins(0, 0, 0, 0);
        coins->setSpacing(0);
        coins->addSpacing(16);
        auto* coin = new QLabel(item);
        coin->setObjectName(QStringLiteral("coin_label"));
        coin->setFixedSize(12, 12);
        coin->setStyleSheet(QStringLiteral("QLabel#coin_label{border-image:url(:res/images/coin.png);border:0px;border-radius:0px;}"));
        coins->addWidget(coin);
        coins->addSpacing(3);
        auto* count = new QLabel(QString::number(entry.coinCount), item);
        count->setObjectName(QStringLiteral("coin_count_label"));
        count->setProperty("isSelf", entry.isSelf);
        count->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        count->setStyleSheet(QStringLiteral(
            "CBriefCoveredMsgWidget QLabel#coin_count_label[isSelf=\"false\"]{max-width:20px;max-height:13px;background:transparent;"
            "font-size:12px;" YQ_UI_FONT_CSS "font-weight:400;line-height:12px;color:#666;}"
            "CBriefCoveredMsgWidget QLabel#coin_count_label[isSelf=\"true\"]{max-width:20px;max-height:13px;background:transparent;"
            "font-size:12px;" YQ_UI_FONT_CSS "font-weight:400;line-height:12px;color:#FF6838;}"));
        coins->addWidget(count);
        coins->addSpacing(16);
        column->addLayout(coins);
        column->addSpacing(12);
        layout->addWidget(item);
        if (i == entries - 1)
            layout->addSpacing(side);
    }
    m_backgroundLayout->addWidget(m_pkRankResultWidget);
    // Carried on the panel itself for showPkRankResultWidget, which chooses the badge picture by
    // it.
    m_pkRankResultWidget->setProperty("full_coin", info.myGroupFullCoinAcquired);
}

// The panel itself is not animated: a picture of it pops up from the middle, swells and settles,
// while fireworks run and a badge lands on its upper edge.
void CBriefCoveredMsgWidget::showPkRankResultWidget()
{
    m_closeTimer.stop();
    QWidget* mainWindow = CYqYavCore::instance()->classroomWindow;
    if (mainWindow && mainWindow->isMinimized()) {
        mainWindow->showNormal();
        mainWindow->activateWindow();
    }
    // Seconds to milliseconds: 5 gives 5000. A negative setting counts as 0, and the overlay then
    // goes at the next turn of the event loop. Started before the check for the panel, so an
    // overlay without one ends too.
    m_closeTimer.start(qMax(0, CYqYavCore::instance()->appConfig.serverAppConfig.myGroupAswRankTime) * 1000);
    followWindow();
    show();
    if (!m_pkRankResultWidget)
        return;

    // Moves in the panel's place: it draws the same frame itself and holds a picture of the
    // inside, so the frame keeps its thickness while the picture stretches.
    auto* mirror = new CGrabWidget(m_backgroundPanel);
    mirror->setFixedSize(22, 22);
    mirror->setObjectName(QStringLiteral("mirror_widget"));
    mirror->setStyleSheet(QStringLiteral("QWidget#mirror_widget{background:#ffffff;border:8px solid #ffdd88;border-radius:22px;}"));
    auto* mirrorLayout = new QHBoxLayout(mirror);
    mirrorLayout->setContentsMargins(31, 31, 31, 31);
    mirrorLayout->setSpacing(0);
    auto* picture = new QLabel(mirror);
    picture->setObjectName(QStringLiteral("pixmap_label"));
    picture->setStyleSheet(QStringLiteral("#pixmap_label{background:transparent;border:0px;border-radius:0px;}"));
    picture->setScaledContents(true);
    // The panel may not have been laid out yet; this places the entries before the picture is
    // taken.
    if (m_pkRankResultWidget->layout())
        m_pkRankResultWidget->layout()->activate();
    // Leaves out 31 pixels on each side, the same as the mirror's margins, so the frame is not
    // drawn twice. The picture is 478 by 154, its own size again when the mirror reaches 540 by
    // 216.
    picture->setPixmap(m_pkRankResultWidget->grab(
        QRect(31, 31, m_pkRankResultWidget->width() - 62, m_pkRankResultWidget->height() - 62)));
    mirrorLayout->addWidget(picture);
    // Hidden only after the picture is taken; a hidden widget takes no room in the layout, which
    // leaves the middle to the mirror.
    m_pkRankResultWidget->hide();
    m_backgroundLayout->addWidget(mirror);

    auto* badge = new QLabel(m_backgroundPanel);
    badge->setObjectName(QStringLiteral("rank_desc"));
    badge->resize(264, 47);
    badge->setStyleSheet(QStringLiteral("QLabel#rank_desc{ image:url(:res1/images1/pk/%1); background:transparent;border:0px;}")
                             .arg(m_pkRankResultWidget->property("full_coin").toBool() ? QStringLiteral("pkrankresult1.png")
                                                                                        : QStringLiteral("pkrankresult2.png")));
    badge->hide();

    // The positions below come from the overlay's size at this moment, so a resize during the
    // animation is not followed.
    const int w = width();
    const int h = height();
    auto* pop = new QSequentialAnimationGroup(this);
    auto* grow = new QPropertyAnimation(mirror, "fakeGeometry", pop);
    grow->setDuration(200);
    grow->setStartValue(QRect(w / 2, h / 2, 22, 22));
    // About a tenth larger than the final 540 by 216. In an overlay of 1200 by 800 the mirror
    // grows to 303, 281 and then settles at 330, 292.
    grow->setEndValue(QRect((w - 594) / 2, (h - 237) / 2, 594, 237));
    auto* settle = new QPropertyAnimation(mirror, "fakeGeometry", pop);
    settle->setDuration(250);
    settle->setStartValue(QRect((w - 594) / 2, (h - 237) / 2, 594, 237));
    settle->setEndValue(QRect((w - 540) / 2, (h - 216) / 2, 540, 216));
    pop->addAnimation(grow);
    pop->addAnimation(settle);
    pop->start();

    auto* fireworks = new CSmoothImageLabel(m_backgroundPanel);
    fireworks->setObjectName(QStringLiteral("pkFireworks"));
    fireworks->setStyleSheet(QStringLiteral("QLabel{background:transparent;}"));
    fireworks->setScaledContents(true);
    fireworks->setGeometry(m_backgroundPanel->rect());
    auto* sparks = new QMovie(classroomresources::dataFile(QStringLiteral("/apng/sanhua.apng")), QByteArray(), this);
    fireworks->setMovie(sparks);
    sparks->start();
    fireworks->show();

    // Runs when the mirror is at its largest, as it starts to settle. The badge shrinks from
    // double size: at 1200 by 800 it lands at 468, 271, so its middle is at x 600 and it lies
    // across the panel's upper edge at y 292.
    connect(grow, &QPropertyAnimation::finished, this, [this, badge, w, h] {
        badge->show();
        // Puts the badge above the fireworks, which were made after it and would cover it.
        badge->raise();
        const int cx = (w - 556) / 2;
        const int cy = (h - 232) / 2;
        auto* land = new QPropertyAnimation(badge, "geometry", this);
        land->setDuration(300);
        land->setStartValue(QRect(cx + 66, cy - 47, 528, 94));
        land->setEndValue(QRect(cx + 146, cy - 13, 264, 47));
        // Used once, so it frees itself instead of staying until the overlay goes.
        land->start(QAbstractAnimation::DeleteWhenStopped);
    });
    raise();
}

void CBriefCoveredMsgWidget::removePkRankResultWidget()
{
    m_closeTimer.stop();
    close();
}

// ---- common ----------------------------------------------------------------------------------

void CBriefCoveredMsgWidget::onBtSignInClicked()
{
    // The prompt goes without waiting for an answer to the sign-in. The deletion is deferred
    // because the clicked button belongs to this overlay and is still emitting, so the members
    // stay valid until the method returns.
    CSocketControl::instance()->signOn();
    m_closeTimer.stop();
    deleteLater();
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("rsgon"), kRoleCode);
}

void CBriefCoveredMsgWidget::onMainWindowPosChange(int, int)
{
    followWindow();
}

// deleteLater destroys the overlay without a close event, unlike the paths that call close().
void CBriefCoveredMsgWidget::onCloseTimerTimeout()
{
    m_closeTimer.stop();
    deleteLater();
}
