/*
 * Builds the student's row of tool buttons and keeps their look, enabled state and tips in step
 * with the theme, the lesson stage and a raised hand. A click acts locally, goes out through the
 * core or the socket, or, for the skin and hand buttons of an AI lesson, opens an explaining
 * bubble. The hand buttons swap in startHands and stopHands, not on the click itself. A mark goes
 * out with a file path that m_sentMarks keeps until the matching reply, which removes the file.
 * The countdown pill runs on a local one-second timer that timerContinue and timerPause set to the
 * seconds they are given.
 */
#include "CStudentToolsWidget.h"

#include "CHandsAnimationButton.h"
#include "CRequestGuard.h"
#include "CSkinPeelerWidget.h"
#include "CSocketControl.h"
#include "CTipsWidget.h"
#include "CToastMessage.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "MediaPlayerTime.h"
#include "OpenBox.h"
#include "SeatServices.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"
#include "YqLessonWords.h"
#include "YqTrackAgent.h"

#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QStyle>

namespace {

void track(const QString& eventId)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(eventId, QStringLiteral("0090"));
}

void toast(const QString& text, CToastMessage::TipType kind)
{
    CToastMessage::showMessage(text, kind, CYqYavCore::instance()->classroomWindow.data(), 3000, QString());
}

const char kTimerTextStyle[] = "QLabel{background:transparent;" YQ_UI_FONT_CSS "font-size:12px;}"
                               "QLabel [signed = false]{color:rgba(0, 0, 0, 0.8);}"
                               "QLabel [signed = true]{color:#EF4C4F;}";
const char kTimerIconStyle[] = "QLabel{background:transparent;}"
                               "QLabel [signed = false]{color:rgba(0, 0, 0, 0.8);}"
                               "QLabel [signed = true]{color:#EF4C4F;}";

} // namespace

// The label has a fixed size and wraps its words, so a longer text breaks into lines inside 215 by
// 79 pixels instead of widening the label.
CAiTips::CAiTips(QWidget* parent)
    : CArrowWidget(0, CArrowWidget::BottomLeft, parent, true, false)
{
    auto* layout = new QHBoxLayout(mainWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    label = new QLabel(mainWidget);
    label->setTextFormat(Qt::PlainText); // the app config's texts
    label->setFixedSize(215, 79);
    label->setWordWrap(true);
    label->setAlignment(Qt::Alignment(164));
    label->setStyleSheet(QStringLiteral(
        "QLabel{border-radius:4px;background:rgba(0,0,0,0.9);box-shadow:0px 4px 12px 0px rgba(0, 0, 0, 0.24);"
        "font-size:12px;" YQ_UI_FONT_CSS "font-weight:400;color:#FFFFFF;line-height:17px;}"));
    layout->addWidget(label);
}

void CAiTips::setText(const QString& text)
{
    label->setText(text);
}

QString CAiTips::text() const
{
    return label->text();
}

// appThemeColorChanged comes last because it styles every button, handsDownButton included, so all
// of them must exist by then. The AI-lesson flag is read once here for the lock badges, while the
// skin and hand click handlers ask the core again on each click.
CStudentToolsWidget::CStudentToolsWidget(QWidget* parent)
    : QWidget(parent)
{
    setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    setMinimumHeight(44);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const bool aiLesson = CYqYavCore::instance()->isAiLesson();

    eyeProtectionButton = plainButton();
    eyeProtectionButton->setCheckable(true);
    // The core keeps eye protection off.
    eyeProtectionButton->setChecked(false);
    connect(eyeProtectionButton, &QPushButton::clicked, this, &CStudentToolsWidget::onBtEyeProtectionClicked);

    skinButton = plainButton();
    connect(skinButton, &QPushButton::clicked, this, &CStudentToolsWidget::onBtSkinClicked);
    if (aiLesson)
        addLock(skinButton);

    timerPill = new QLabel(this);
    timerPill->setStyleSheet(QStringLiteral("QLabel{border-radius:13px;background-color:rgb(255,255,255);}"));
    timerPill->setFixedSize(115, 26);
    timerPill->hide();
    auto* shadow = new QGraphicsDropShadowEffect(timerPill);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 38));
    shadow->setBlurRadius(30);
    timerPill->setGraphicsEffect(shadow);
    auto* pillLayout = new QHBoxLayout(timerPill);
    pillLayout->setContentsMargins(9, 0, 9, 0);
    pillLayout->setSpacing(5);
    timerIcon = new QLabel(timerPill);
    timerIcon->setFixedSize(18, 20);
    IconGlyph::apply(timerIcon, 16);
    timerIcon->setText(QString(QChar(0xE6E6)));
    timerIcon->setAlignment(Qt::AlignCenter);
    timerIcon->setStyleSheet(QLatin1String(kTimerIconStyle));
    timerLabel = new QLabel(QStringLiteral("00:00"), timerPill);
    timerLabel->setStyleSheet(QLatin1String(kTimerTextStyle));
    pillLayout->addWidget(timerIcon);
    pillLayout->addWidget(timerLabel);

    // Only the interval is set here; the timer stands still until timerContinue starts it.
    countdownTimer.setInterval(1000);
    connect(&countdownTimer, &QTimer::timeout, this, &CStudentToolsWidget::onTimerTimeout);

    handsUpButton = plainButton();
    connect(handsUpButton, &QPushButton::clicked, this, &CStudentToolsWidget::onBtHandsUpClicked);
    // Stays disabled until lessonStateChange sees a stage other than not started.
    handsUpButton->setEnabled(false);
    if (aiLesson)
        addLock(handsUpButton);

    // It does not come from plainButton, so it needs its own event filter to get a tip. It is also
    // kept out of the layout: startHands tells it where to appear, over the gap of the hidden
    // raise-hand button.
    handsDownButton = new CHandsAnimationButton(this);
    handsDownButton->installEventFilter(this);
    connect(handsDownButton, &QPushButton::clicked, this, &CStudentToolsWidget::onBtHandsDownClicked);
    handsDownButton->hide();
    // The raised hand takes the place of the raise-hand button.
    new CRequestGuard({handsUpButton, handsDownButton}, this);

    markButton = plainButton();
    connect(markButton, &QPushButton::clicked, this, &CStudentToolsWidget::onBtMarkClicked);
    markGuard = new CRequestGuard({markButton}, this);

    grabButton = plainButton();
    connect(grabButton, &QPushButton::clicked, this, [this] {
        emit sigGrabCourseware();
        track(QStringLiteral("pc_stu_zbj_jt"));
    });

    eyeProtectionButton->hide();

    layout->addSpacing(10);
    layout->addWidget(skinButton);
    layout->addSpacing(10);
    layout->addWidget(timerPill);
    // The stretch lies left of the hand button, so when that button hides the stretch takes up its
    // width and the mark and grab buttons keep their places.
    layout->addStretch();
    layout->addWidget(handsUpButton);
    layout->addSpacing(10);
    layout->addWidget(markButton);
    layout->addSpacing(10);
    layout->addWidget(grabButton);

    if (CYqNetworkRequest* network = CYqNetworkRequest::instance()) {
        // Queued, so a reply emitted while addMark is still running is handled only after
        // onBtMarkClicked has stored the path. Handled directly, it would not be found in
        // m_sentMarks and would be dropped as another window's.
        connect(network, &CYqNetworkRequest::sigAddTagFinished, this, &CStudentToolsWidget::onAddTagFinished,
                Qt::QueuedConnection);
    }
    appThemeColorChanged();
}

// The event filter installed here is what makes the hover tip work, but the text comes from the
// table in eventFilter: a new button needs an entry there too. Without focus, a click on the bar
// does not take the keyboard from another widget.
QPushButton* CStudentToolsWidget::plainButton()
{
    auto* button = new QPushButton(this);
    button->setFixedSize(26, 26);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->installEventFilter(this);
    return button;
}

// The badge is a child in the button's upper right, covering x 14 to 23 of its 26 pixels. It lets
// mouse events through, as a click on the lock must still reach the button and open the bubble.
void CStudentToolsWidget::addLock(QPushButton* button)
{
    auto* badge = new QPushButton(button);
    badge->setGeometry(14, 0, 10, 10);
    badge->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
    badge->setIconSize(QSize(10, 10));
    badge->setIcon(QIcon(QPixmap(QStringLiteral(":res/images/upload/alock.png"))
                             .scaled(10, 10, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CStudentToolsWidget::appThemeColorChanged()
{
    const AppTheme& theme = CYqYavCore::instance()->appConfig.appTheme;
    const QString one = QStringLiteral("QPushButton{border-image:url(%1);}");
    eyeProtectionButton->setStyleSheet(QStringLiteral("QPushButton{border-image:url(%1);}QPushButton:checked{border-image:url(%2);}")
                                           .arg(theme.eyeProtectIcon, theme.eyeProtectCheckedIcon));
    // The group theme has no skin button; a change to another theme brings it back.
    skinButton->setVisible(theme.themeColor != YqGlobal::ThemeGroup);
    skinButton->setStyleSheet(one.arg(theme.skinIcon));
    handsUpButton->setStyleSheet(one.arg(theme.handIcon));
    markButton->setStyleSheet(one.arg(theme.markIcon));
    grabButton->setStyleSheet(one.arg(theme.grabIcon));
    handsDownButton->appThemeColorChanged();
}

// Works in layers: the lesson stage sets the three buttons first, then the drill room may take the
// hand and mark buttons away again. The order matters, since the drill room step only disables and
// the stage step would undo it.
void CStudentToolsWidget::lessonStateChange()
{
    const CYqYavCore* core = CYqYavCore::instance();
    const bool notStarted = core->courseInfo.realmStage == YqLessonWords::lessonNotStart();
    handsUpButton->setEnabled(!notStarted);
    grabButton->setEnabled(!notStarted);
    // A mark needs both the progress and the stage to say that the lesson is on; the other two
    // buttons only need it to be past not started.
    markButton->setEnabled(core->courseInfo.progress == YqLessonWords::inLesson()
                           && core->courseInfo.realmStage == YqLessonWords::lessonStarted());
    if (SeatServices::drillRoomExists()) {
        if (SeatServices::inOwnDrillRoom()) {
            if (skinChooser)
                skinChooser->close();
        } else {
            // Drill rooms exist but the student is not in the own one: raising the hand and
            // marking are off, while the screenshot button keeps its state.
            handsUpButton->setEnabled(false);
            markButton->setEnabled(false);
        }
    }
    // Runs last so that the opacity follows the final enabled state, drill room included.
    for (QPushButton* button : {handsUpButton, grabButton, markButton})
        YavClientGlobal::setWidgetOpacity(button, button->isEnabled() ? 1.0f : 0.3f);
}

// Watches the buttons and the tip itself. Enter on a button shows the shared tip with that
// button's text, and Leave from any watched widget closes it. Events are only observed and still
// go on to their widget through the base class.
bool CStudentToolsWidget::eventFilter(QObject* watched, QEvent* event)
{
    static const struct
    {
        QPushButton* CStudentToolsWidget::*button;
        const char* text;
    } kTips[] = {
        {&CStudentToolsWidget::eyeProtectionButton, "护眼"}, {&CStudentToolsWidget::skinButton, "换肤"},
        {&CStudentToolsWidget::handsUpButton, "举手"},       {&CStudentToolsWidget::markButton, "标记"},
        {&CStudentToolsWidget::grabButton, "截图"},
    };
    if (event->type() == QEvent::Enter) {
        // The pointer has reached the tip, so it gives way instead of covering what lies beneath.
        if (tips && watched == tips) {
            closeTips();
        } else {
            QWidget* button = nullptr;
            QString text;
            if (watched == handsDownButton) {
                button = handsDownButton;
                text = QStringLiteral("取消举手");
            }
            for (const auto& entry : kTips)
                if (watched == this->*entry.button) {
                    button = this->*entry.button;
                    text = QString::fromUtf8(entry.text);
                }
            if (button) {
                // One tip serves all buttons: moving to the next one only changes its text and
                // place if it is still open.
                if (!tips) {
                    tips = new CTipsWidget(this, false, QStringLiteral("#FFFFFF"), QStringLiteral("#666666"), 4, false);
                    tips->setWindowOpacity(1.0);
                    tips->installEventFilter(this);
                }
                tips->setText(text);
                tips->show();
                tips->adjustSize();
                const QPoint at = button->mapToGlobal(QPoint(0, 0));
                // Centred over the button with its lower edge at the button's top, which is why
                // adjustSize must run first. For a button at x 100, 26 wide, and a tip 40 wide,
                // the left edge is 100 + 13 - 20 = 93.
                tips->move(at.x() + button->width() / 2 - tips->width() / 2, at.y() - tips->height());
            }
        }
    } else if (event->type() == QEvent::Leave) {
        closeTips();
    }
    return QWidget::eventFilter(watched, event);
}

// May run from inside the tip's own event filter, so the tip is deleted later and not on the spot.
// The filter goes first, so that closing does not lead back into eventFilter.
void CStudentToolsWidget::closeTips()
{
    if (!tips)
        return;
    tips->removeEventFilter(this);
    tips->close();
    tips->deleteLater();
    tips = nullptr;
}

// The button is checkable, so by the time clicked arrives isChecked already gives the new state.
void CStudentToolsWidget::onBtEyeProtectionClicked()
{
    const bool checked = eyeProtectionButton->isChecked();
    CYqYavCore::instance()->setEyeProtectionMode(checked);
    track(checked ? QStringLiteral("eyeon") : QStringLiteral("eyeof"));
}

// The text is kept in the "tip" property so that a later call can compare it. An open bubble with
// the same text that cannot be brought forward is closed and replaced like any other.
void CStudentToolsWidget::showAiTips(QPushButton* anchor, const QString& text)
{
    // One bubble: an open one that says the same comes forward, another gives way.
    for (CAiTips* open : findChildren<CAiTips*>()) {
        if (!open->isVisible())
            continue;
        if (open->property("tip").toString() == text && OpenBox::bringForward(open))
            return;
        open->close();
    }
    auto* bubble = new CAiTips(this);
    bubble->setProperty("tip", text);
    const QPoint at = anchor->mapToGlobal(QPoint(0, 0));
    bubble->move(at.x() + 13 - 25, at.y() - 26 - 2 * bubble->height());
    bubble->setText(text);
    bubble->show();
    bubble->activateWindow();
}

void CStudentToolsWidget::onBtSkinClicked()
{
    CYqYavCore* core = CYqYavCore::instance();
    if (core->isAiLesson()) {
        // The default is written back to the core, so later clicks find it there.
        if (core->aiClassSwitchThemeTip.isEmpty())
            core->aiClassSwitchThemeTip = QStringLiteral("AI课不支持「换肤」功能哦，购买正价课即可解锁全部课程功能～");
        showAiTips(skinButton, core->aiClassSwitchThemeTip);
        return;
    }
    // The chooser is held by a QPointer, which turns null if it is destroyed. While it lives, a
    // click only toggles it; creation, placing and the signal connections below happen once per
    // chooser.
    if (skinChooser) {
        if (skinChooser->isVisible()) {
            skinChooser->close();
        } else {
            skinChooser->activateWindow();
            skinChooser->show();
        }
        return;
    }
    closeTips();
    skinChooser = new CSkinPeelerWidget(this);
    skinChooser->show();
    const QPoint at = skinButton->mapToGlobal(QPoint(0, 0));
    skinChooser->move(at.x() + 13 - 35, at.y() - skinChooser->height() + 10);
    skinChooser->activateWindow();
    // A press on the button can take activation from the chooser. If that closed it, the click
    // that follows would find it hidden and open it again, so the button could never close it.
    connect(skinChooser, &CSkinPeelerWidget::sigDeactive, this, [this] {
        // Over the button its own click toggles the chooser.
        if (skinChooser && !skinButton->rect().contains(skinButton->mapFromGlobal(QCursor::pos())))
            skinChooser->close();
    });
    connect(skinChooser, &CSkinPeelerWidget::sigDownloadFinished, this, [](bool ok) {
        if (ok)
            toast(QStringLiteral("下载成功，请点击使用"), CToastMessage::TipSuccess);
        else
            toast(QStringLiteral("下载失败"), CToastMessage::TipError);
    }, Qt::QueuedConnection);
    // Reached only when a chooser has been created; toggling an existing one returns earlier.
    track(QStringLiteral("hufu"));
}

CSkinPeelerWidget* CStudentToolsWidget::chooser() const
{
    return skinChooser.data();
}

// Outside an AI lesson this only sends the request. The buttons stay as they are until startHands
// is called.
void CStudentToolsWidget::onBtHandsUpClicked()
{
    CYqYavCore* core = CYqYavCore::instance();
    if (!core->isAiLesson()) {
        CSocketControl::instance()->handsUp();
        return;
    }
    if (core->aiClassHandsUpTip.isEmpty())
        core->aiClassHandsUpTip = QStringLiteral("AI课不支持「举手上台」功能哦，购买正价课即可解锁全部课程功能～");
    showAiTips(handsUpButton, core->aiClassHandsUpTip);
}

void CStudentToolsWidget::onBtHandsDownClicked()
{
    CSocketControl::instance()->handsDown();
}

// Does nothing unless the own user is a student. The position is read from the raise-hand button,
// which has the place in the layout, before it is hidden.
void CStudentToolsWidget::startHands()
{
    if (!CYqYavCore::instance()->isSelfStudent() || !handsDownButton)
        return;
    m_handsUp = true;
    const QPoint p = handsUpButton->pos();
    handsUpButton->hide();
    handsDownButton->show();
    handsDownButton->raise();
    // The second rect is the first grown by 3 pixels on each side, so both share a centre: with p
    // at (200, 9) they are 24 by 24 at (200, 9) and 30 by 30 at (197, 6).
    handsDownButton->startHands(QRect(p, QSize(24, 24)), QRect(p - QPoint(3, 3), QSize(30, 30)));
    track(QStringLiteral("ruhd"));
}

// Counterpart of startHands, but without its student check, so the raise-hand button comes back
// whatever the user's role is by then.
void CStudentToolsWidget::stopHands()
{
    if (handsDownButton) {
        handsDownButton->stopHands();
        handsDownButton->hide();
        track(QStringLiteral("rdhd"));
    }
    m_handsUp = false;
    handsUpButton->show();
}

// addMark fills in the path of the file it sent, which is the key by which onAddTagFinished knows
// the reply. Only a successful send holds the guard and stores the path; a failed one leaves the
// button free for another try.
void CStudentToolsWidget::onBtMarkClicked()
{
    CYqYavCore* core = CYqYavCore::instance();
    QString sent;
    const bool ok = YavClientGlobal::addMark(core->classroomWindow.data(), core->courseInfo, -1, &sent);
    if (ok) {
        markGuard->hold(CRequestGuard::backendTimeoutMs);
        m_sentMarks.append(sent);
    }
    else
        toast(QStringLiteral("标记失败"), CToastMessage::TipError);
    YqTrackAgent::instance()->onEventTriger4NormalType(
        QStringLiteral("rcwmk"), {{QStringLiteral("state"), ok ? QStringLiteral("jsonbool|true") : QStringLiteral("jsonbool|false")}},
        QStringLiteral("0090"));
}

void CStudentToolsWidget::onAddTagFinished(bool bSuccess, QString msg, QString filePath)
{
    // Replies to marks that other windows sent are theirs to handle.
    if (!m_sentMarks.removeOne(filePath))
        return;
    // The guard stays until the last own mark is answered: with two paths waiting, the first reply
    // leaves one in the list and the button held.
    if (m_sentMarks.isEmpty())
        markGuard->release();
    // The file was needed only for the request, so it goes on success and failure alike, but not
    // before the path is known to be this bar's.
    QFile::remove(filePath);
    if (bSuccess) {
        toast(QStringLiteral("标记成功,可在回放中查看"), CToastMessage::TipSuccess);
    } else if (msg.contains(QLatin1String("Server Error"), Qt::CaseInsensitive)) {
        toast(tr("Network error, please try again later."), CToastMessage::TipError);
    } else {
        // Line breaks go first so that the toast stays on one line; a message made of nothing else
        // ends up empty and gets the default text.
        msg.remove(QLatin1Char('\r'));
        msg.remove(QLatin1Char('\n'));
        toast(msg.isEmpty() ? QStringLiteral("标记失败") : msg, CToastMessage::TipWarning);
    }
}

// Sets only the warning state, true from 5 seconds down; the callers write the time text
// themselves.
void CStudentToolsWidget::updateTimerTime(int seconds)
{
    for (QLabel* label : {timerIcon, timerLabel}) {
        const bool blocked = label->blockSignals(true);
        label->setProperty("signed", seconds < 6);
        label->blockSignals(blocked);
        // Qt does not re-evaluate a style sheet's property selectors when a dynamic property
        // changes, so the label is unpolished and polished again.
        label->style()->unpolish(label);
        label->style()->polish(label);
    }
}

// Also serves as the start of a countdown. Starting a running timer restarts its interval, so the
// first tick comes a full second after the given value is shown.
void CStudentToolsWidget::timerContinue(int seconds)
{
    countdownTimer.start();
    remainingSeconds = seconds;
    timerPill->setFixedSize(75, 26);
    timerPill->show();
    timerLabel->setText(media_player_time::secConvertToTime(seconds));
    updateTimerTime(seconds);
}

// The pill is wider here, 115 against 75 pixels, to make room for the words after the time.
void CStudentToolsWidget::timerPause(int seconds)
{
    countdownTimer.stop();
    remainingSeconds = seconds;
    timerPill->setFixedSize(115, 26);
    timerPill->show();
    timerLabel->setText(media_player_time::secConvertToTime(seconds) + QStringLiteral(" 暂停中"));
    updateTimerTime(seconds);
}

// Counts down and stops at zero without hiding the pill or playing the sound; those wait for
// timerComplete or timerClose. From 2, the first tick shows 1, and the second finds before equal
// to 1, sets 0 and stops. A start value of 0 or less also ends at 0 on its first tick.
void CStudentToolsWidget::onTimerTimeout()
{
    const int before = remainingSeconds--;
    if (before <= 1) {
        remainingSeconds = 0;
        countdownTimer.stop();
    }
    timerLabel->setText(media_player_time::secConvertToTime(remainingSeconds));
    updateTimerTime(remainingSeconds);
}

// The player is made on the first completion and kept for later ones.
void CStudentToolsWidget::timerComplete()
{
    if (!dingPlayer) {
        dingPlayer = new QMediaPlayer(this);
        dingPlayer->setMedia(QUrl(QStringLiteral("qrc:/res/audio/seats/timerding.mp3")));
    }
    dingPlayer->play();
    countdownTimer.stop();
    timerPill->hide();
}

// Ends the countdown without the sound. remainingSeconds keeps its last value, so whether a
// countdown is on shows in countdownRunning, not in remainSeconds.
void CStudentToolsWidget::timerClose()
{
    countdownTimer.stop();
    timerPill->hide();
}
