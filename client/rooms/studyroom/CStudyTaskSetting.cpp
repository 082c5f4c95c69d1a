/*
 * Shows the three study tasks as tiles and drives the preparation that follows the start button.
 * Ticks and choices live in the study-room manager and the core, not in the panel, so resetUI can
 * rebuild the tiles from them. On start the manager signals back for each part: the panel saves a
 * snapshot over the network, and on success asks the socket control for the next step. A part with
 * nothing chosen is reported to the manager at once, and a failed part stops the whole
 * preparation. A request guard holds the start button meanwhile.
 */
#include "CStudyTaskSetting.h"

#include "CClassroomExamManager.h"
#include "CIconButton.h"
#include "CLimitDClickPushButton.h"
#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CStudyRoomManager.h"
#include "CToastMessage.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "GroupRoomUi.h"
#include "IconGlyph.h"
#include "OutsideClose.h"
#include "StudyRoomPanels.h"
#include "Utility.h"
#include "WidgetFont.h"
#include "YqTrackAgent.h"

#include <QCheckBox>
#include <QDebug>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Qt does not re-evaluate property selectors such as [type="1"] when a property changes, so the
// style is taken off and applied again.
void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

void toast(const QString& text, CToastMessage::TipType type)
{
    CToastMessage::showMessage(text, type, GroupRoomUi::currentWindow(), 3000, QString());
}

// The test behind the count and the duration in the tip. joinDelete must be true here: the chooser
// treats false as deleted.
bool usable(const MicroLecture& lecture)
{
    return lecture.joinCourseId != 0 && lecture.joinDelete && !lecture.joinVideoUrl.isEmpty() && lecture.joinStatus;
}

// Covers are picked by the type property, which holds int(TaskType), so the numbers here must
// follow that enum. The :disabled rules answer to the separate enabled states of the cover, name
// and tip labels, and the # names to those set in the constructors below.
const char* const kPanelStyle = R"(
#mainWidget { background: rgba(69,69,69,1); border-radius: 6px; min-width: 580px; max-width: 580px; min-height: 420px; max-height: 420px; }
QLabel, QPushButton { )" YQ_UI_FONT_CSS R"(}
QLabel, QCheckBox, QPushButton { background: transparent; }
#headLabel { font-size: 16px; font-weight: 500; color: white; }
#tipLabel { font-size: 12px; color: rgba(255,255,255,0.5); }
#closeButton { min-width: 20px; max-width: 20px; min-height: 20px; max-height: 20px; color: rgba(255,255,255,0.5); border: none; }
#headSeparator { min-height: 1px; max-height: 1px; background: rgba(255,255,255,0.1); }
#selfStudyButton { min-width: 128px; max-width: 128px; min-height: 40px; max-height: 40px; border-radius: 20px;
  background: rgba(239,76,79,1); color: white; font-size: 16px; font-weight: 500; }
#selfStudyButton:hover { background: rgba(239,76,79,0.8); }
#selfStudyButton:pressed { background: rgba(229,47,51,1); }
#selfStudyButton:disabled { background: rgba(239,76,79,0.3); color: rgba(255,255,255,0.3); }
CStudyTaskChoice { min-width: 541px; max-width: 541px; min-height: 84px; max-height: 84px; border-radius: 4px; background: rgba(0,0,0,0.1); border: none; }
#taskCoverImageLabel { min-width: 86px; max-width: 86px; min-height: 56px; max-height: 56px; }
#taskCoverImageLabel[type="0"] { image: url(:/res/images/studyroom/self_studying.png); }
#taskCoverImageLabel[type="1"] { image: url(:/res/images/studyroom/micro_lecture.png); }
#taskCoverImageLabel[type="1"]:disabled { image: url(:/res/images/studyroom/micro_lecture_disable.png); }
#taskCoverImageLabel[type="2"] { image: url(:/res/images/studyroom/more_exercise.png); }
#taskCoverImageLabel[type="2"]:disabled { image: url(:/res/images/studyroom/more_exercise_disable.png); }
#taskNameLabel { min-width: 280px; max-width: 280px; min-height: 20px; max-height: 20px; font-size: 14px; font-weight: 500; color: white; }
#taskNameLabel:disabled { color: rgba(255,255,255,0.5); }
#taskTipLabel { min-width: 280px; max-width: 280px; min-height: 20px; max-height: 20px; font-size: 12px; color: rgba(153,153,153,1); }
#taskTipLabel:disabled { color: rgba(153,153,153,0.3); }
#taskTipLabel[selected="true"] { color: rgba(255,155,26,1); }
#selectButton { border: 1px solid rgba(255,255,255,0.2); border-radius: 13px; }
#selectButton QLabel#text { font-size: 14px; color: white; }
#selectButton QLabel#icon { min-width: 14px; max-width: 14px; min-height: 12px; max-height: 12px; color: rgba(255,255,255,0.5); }
#taskCheckBox::indicator { width: 14px; height: 14px; }
#taskCheckBox::indicator:unchecked { image: url(:/res/images/grouproom/checkbox_uncheck.png); }
#taskCheckBox::indicator:disabled { image: url(:/res/images/grouproom/checkbox_disabled.png); }
#taskCheckBox::indicator:checked { image: url(:/res/images/grouproom/checkbox_check.png); }
CCheckedLabel { min-width: 14px; max-width: 14px; min-height: 14px; max-height: 14px; border-radius: 3px; background: rgba(255,255,255,0.2); }
#iconLabel { color: rgba(255,255,255,0.6); }
)";
} // namespace

// A fixed tick drawn from the icon font, for the tile whose task cannot be unticked; it takes no
// input and has no unticked state.
CCheckedLabel::CCheckedLabel(QWidget* parent)
    : QLabel(parent)
{
    setFixedSize(14, 14);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("iconLabel"));
    IconGlyph::apply(icon, 8);
    icon->setText(QChar(0xE60E));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
}

// Lays out both the fixed tick and the check box, since the type is not known yet; setTaskType
// decides which one shows. The tile is itself a checkable button, and its state and the box's are
// kept equal by the handlers below.
CStudyTaskChoice::CStudyTaskChoice(QWidget* parent)
    : QPushButton(parent)
{
    setCheckable(true);
    GroupRoomUi::makeFlat(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 14, 15, 14);
    row->setSpacing(15);
    m_tick = new CCheckedLabel(this);
    m_tick->hide();
    m_checkBox = new QCheckBox(this);
    m_checkBox->setObjectName(QStringLiteral("taskCheckBox"));
    m_checkBox->setFocusPolicy(Qt::NoFocus);
    m_checkBox->setCursor(Qt::PointingHandCursor);
    m_cover = new QLabel(this);
    m_cover->setObjectName(QStringLiteral("taskCoverImageLabel"));
    m_textColumn = new QVBoxLayout;
    m_textColumn->setSpacing(5);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("taskNameLabel"));
    m_name->setTextFormat(Qt::PlainText);
    m_tip = new QLabel(this);
    m_tip->setObjectName(QStringLiteral("taskTipLabel"));
    m_tip->setTextFormat(Qt::PlainText);
    m_textColumn->addWidget(m_name, 0, Qt::AlignLeft | Qt::AlignTop);
    m_textColumn->addWidget(m_tip, 0, Qt::AlignLeft | Qt::AlignTop);
    m_textColumn->addStretch();
    m_selectButton = new CIconButton(this, IconRightAlign);
    m_selectButton->setObjectName(QStringLiteral("selectButton"));
    GroupRoomUi::makeFlat(m_selectButton);
    m_selectButton->setCursor(Qt::PointingHandCursor);
    m_selectButton->setFixedSize(88, 26);
    IconGlyph::apply(m_selectButton->iconLabel(), 12);
    // Locked until setTaskCheckable says that something has been chosen for this task.
    m_checkBox->setEnabled(false);
    row->addWidget(m_tick, 0, Qt::AlignVCenter);
    row->addWidget(m_checkBox, 0, Qt::AlignVCenter);
    row->addWidget(m_cover, 0, Qt::AlignVCenter);
    row->addLayout(m_textColumn);
    row->addStretch();
    row->addWidget(m_selectButton, 0, Qt::AlignVCenter);
    // The tile and its box tick together; the select button opens the part's own setting.
    connect(this, &QPushButton::clicked, this, [this](bool checked) {
        // Nothing chosen yet: the click has already flipped the tile, so it is flipped back and no
        // choice is signalled.
        if (m_taskType != SelfStudyTask && !m_checkBox->isCheckable()) {
            setChecked(false);
            return;
        }
        // Self-study is required. A click would have unticked the checkable button, so it is
        // ticked again before its state is passed on.
        if (m_taskType == SelfStudyTask)
            setChecked(true);
        updateTaskChecked(isChecked());
        emit sigChoiceChecked(TaskType(m_taskType), isChecked());
    });
    // The box has already taken its new state, so only the tile has to follow before the choice is
    // signalled.
    connect(m_checkBox, &QCheckBox::clicked, this, [this](bool checked) {
        setChecked(checked);
        emit sigChoiceChecked(TaskType(m_taskType), checked);
    });
    connect(m_selectButton, &QPushButton::clicked, this, [this] { emit sigSelectBtnClicked(TaskType(m_taskType)); });
}

// Sets what depends on the kind of task: the cover picture, and for self-study the fixed tick in
// place of the box and no select button.
void CStudyTaskChoice::setTaskType(TaskType type)
{
    m_taskType = type;
    m_selectButton->setVisible(type != SelfStudyTask);
    m_cover->setProperty("type", int(type));
    repolish(m_cover);
    if (type == SelfStudyTask) {
        m_tick->show();
        m_checkBox->hide();
    }
}

// Changing a button's checkable state also clears its tick in Qt, so a caller must set the tick
// after this call, not before.
void CStudyTaskChoice::setTaskCheckable(bool checkable)
{
    m_checkBox->setEnabled(checkable);
    m_checkBox->setCheckable(checkable);
}

void CStudyTaskChoice::setTaskChecked(bool checked)
{
    // Silences the box for the rest of the method, so a change made by code is not announced as if
    // the user had made it.
    const QSignalBlocker block(m_checkBox);
    m_checkBox->setChecked(checked);
}

// Sets the tile and, where the box may be ticked, the box too. It does not emit sigChoiceChecked,
// so filling the panel does not write back to the manager.
void CStudyTaskChoice::updateTaskChecked(bool checked)
{
    setChecked(checked);
    if (m_checkBox->isCheckable())
        setTaskChecked(checked);
}

void CStudyTaskChoice::setTaskName(const QString& name)
{
    m_name->setText(name);
}

void CStudyTaskChoice::setTaskTip(const QString& tip)
{
    m_tip->setText(tip);
}

QString CStudyTaskChoice::taskTip() const
{
    return m_tip->text();
}

void CStudyTaskChoice::updateSelectButtonText(const QString& text)
{
    m_selectButton->setIconAndText(QChar(0xE64C), text);
}

QString CStudyTaskChoice::selectButtonText() const
{
    return m_selectButton->text();
}

// The selected property switches the tip to the highlight colour, and takes effect only after the
// repolish.
void CStudyTaskChoice::updataTaskTipStyle(bool selected)
{
    m_tip->setProperty("selected", selected);
    repolish(m_tip);
}

// Greys the picture alone. Disabling the whole tile would also disable its select button, which is
// needed to choose something in the first place; the name and tip are handled the same way.
void CStudyTaskChoice::updateCoverImageEnabled(bool enabled)
{
    m_cover->setEnabled(enabled);
}

void CStudyTaskChoice::updateTaskNameEnabled(bool enabled)
{
    m_name->setEnabled(enabled);
}

void CStudyTaskChoice::updateTaskTipEnabled(bool enabled)
{
    m_tip->setEnabled(enabled);
}

// Builds the panel, fills it from the stored state, then connects it to the manager. The order of
// the makeTile calls is the order of the tiles on screen.
CStudyTaskSetting::CStudyTaskSetting(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    QWidget* main = StudyRoomPanels::makePanelFrame(this);
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 14, 0, 20);
    column->setSpacing(0);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(20, 0, 20, 14);
    head->setSpacing(4);
    auto* headLabel = new QLabel(tr("Study Room"), main);
    headLabel->setObjectName(QStringLiteral("headLabel"));
    auto* tipLabel = new QLabel(tr("Multiple tasks can be selected"), main);
    tipLabel->setObjectName(QStringLiteral("tipLabel"));
    auto* close = new QPushButton(main);
    close->setObjectName(QStringLiteral("closeButton"));
    IconGlyph::apply(close, 16);
    close->setText(QChar(0xE70C));
    GroupRoomUi::makeFlat(close);
    head->addWidget(headLabel, 0, Qt::AlignLeft | Qt::AlignBottom);
    head->addWidget(tipLabel, 0, Qt::AlignLeft | Qt::AlignBottom);
    head->addStretch();
    head->addWidget(close);
    column->addLayout(head);
    auto* separator = new QLabel(main);
    separator->setObjectName(QStringLiteral("headSeparator"));
    column->addWidget(separator);
    column->addSpacing(20);

    auto* tiles = new QVBoxLayout;
    tiles->setContentsMargins(20, 0, 20, 10);
    tiles->setSpacing(10);
    const auto makeTile = [&](const char* name, TaskType type, const QString& title, const QString& tip) {
        auto* tile = new CStudyTaskChoice(main);
        tile->setObjectName(QLatin1String(name));
        tile->setTaskType(type);
        tile->setTaskName(title);
        tile->setTaskTip(tip);
        tiles->addWidget(tile);
        return tile;
    };
    m_selfStudy = makeTile("self_study_choice", SelfStudyTask, tr("Free self-study(required)"),
                           tr("Students arrange learning tasks on their own"));
    m_selfStudy->setChecked(true);
    m_microLecture = makeTile("micro_lecture_choice", MicroLectureTask, tr("Fine micro-class learning (optional)"),
                              tr("Multiple course content can be selected for students to study"));
    // The tip is left empty because resetUI, called further down, writes it to suit the stored
    // paper.
    m_exam = makeTile("more_exercise_choice", ExamTask, tr("Break through the question (optional)"), QString());
    column->addLayout(tiles);
    column->addSpacing(20);

    m_startButton = new QPushButton(tr("Self-Study"), main);
    m_startButton->setObjectName(QStringLiteral("selfStudyButton"));
    GroupRoomUi::makeFlat(m_startButton);
    new CLimitDClickPushButton(m_startButton, 1000);
    column->addWidget(m_startButton, 0, Qt::AlignHCenter);
    column->addStretch();
    setStyleSheet(QLatin1String(kPanelStyle));

    resetUI();

    CStudyRoomManager* study = CStudyRoomManager::instance();
    connect(study, &CStudyRoomManager::sigPrepareMicroLecture, this, &CStudyTaskSetting::prepareMicroLecture);
    connect(study, &CStudyRoomManager::sigPrepareSelfStudyExam, this, &CStudyTaskSetting::prepareSelfStudyExam);
    // Closing throws the choices away, unlike going to a chooser, which keeps them for the return.
    connect(close, &QPushButton::clicked, study, [study] {
        study->clearSelectSelfStudyInfo();
        study->closeStudyTaskSetting();
    });
    OutsideClose::pressButton(this, {close});
    // The self-study tile is left out: it stays ticked and shows no select button, so there is
    // nothing to listen for.
    for (CStudyTaskChoice* tile : {m_microLecture, m_exam}) {
        connect(tile, &CStudyTaskChoice::sigChoiceChecked, this, &CStudyTaskSetting::onChoiceChecked);
        connect(tile, &CStudyTaskChoice::sigSelectBtnClicked, this, &CStudyTaskSetting::onSelectButtonClicked);
    }
    // From the press through the snapshots and the room's readiness to the start's answer, each
    // step within its own time; one that never ends abandons the preparation.
    m_startGuard = new CRequestGuard({m_startButton}, this);
    m_startGuard->releaseOnRoomResult({SE_START_STUDY_ROOM_ACK});
    m_startGuard->releaseOnRoomFailure({SE_MICRO_LESSON_READY_ACK, SE_ISSUE_EXAM_PAPER_ACK});
    m_startGuard->releaseOn(study, &CStudyRoomManager::sigPreparationStopped);
    connect(study, &CStudyRoomManager::sigPreparationStep, this, &CStudyTaskSetting::holdStep);
    // The button's wait has run out: the user is told, and a preparation still under way is
    // stopped so that its late answers are ignored and a new start is possible.
    m_startGuard->setTimeoutReport([this, study] {
        toast(CRequestGuard::timeoutText(), CToastMessage::TipError);
        if (study->isPreparing())
            study->stopSelfStudyRoomPrepared(false);
    });
    connect(m_startButton, &QPushButton::clicked, study, [this, study] {
        // One preparation at a time.
        if (study->isPreparing())
            return;
        // Held before the preparation begins, because holdStep ignores any step that is signalled
        // while the guard is not held.
        m_startGuard->hold();
        study->checkStudyRoomPrepared();
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("zbj_zxms_zxks"), QStringLiteral("0090"));
    });
}

void CStudyTaskSetting::holdStep(int timeoutMs)
{
    // A start pressed here: its next step has its own time.
    if (m_startGuard->isHeld())
        m_startGuard->hold(timeoutMs);
}

// Rewrites the micro-lecture and exam tiles from the core's list and the manager's state. The
// self-study tile does not change and is not touched.
void CStudyTaskSetting::resetUI()
{
    CStudyRoomManager* study = CStudyRoomManager::instance();
    const QString defaultMicroTip = tr("Multiple course content can be selected for students to study");
    const bool haveLectures = !CYqYavCore::instance()->microLectures.isEmpty();
    QString microTip = defaultMicroTip;
    // Only usable lectures are counted. With durations of 600 and 0 seconds the tip says 2 courses
    // and a total of 600 seconds; if both were 0 it would give the count alone, and with no usable
    // lecture the default text stays.
    if (haveLectures) {
        const int count = calUsefulMicroLectureCount();
        const int duration = calAllMicroLectureDuration();
        if (count > 0 && duration > 0)
            microTip = tr("You have choose %1 courses, and total duration %2").arg(count).arg(Utility::secConvertToTime(duration));
        else if (count > 0)
            microTip = tr("You have choose %1 courses").arg(count);
    }
    // Brings one tile into its chosen or unchosen look. Checkability is set before the tick
    // because changing it clears the tick, and chosen && ticked keeps a leftover flag from ticking
    // a tile that has nothing behind it.
    const auto fill = [](CStudyTaskChoice* tile, bool chosen, bool ticked, const QString& tip) {
        tile->setTaskTip(tip);
        tile->updateSelectButtonText(chosen ? tr("Modifying") : tr("Selecting"));
        tile->setTaskCheckable(chosen);
        tile->updateTaskChecked(chosen && ticked);
        tile->updataTaskTipStyle(chosen);
        tile->updateCoverImageEnabled(chosen);
        tile->updateTaskNameEnabled(chosen);
        tile->updateTaskTipEnabled(chosen);
    };
    fill(m_microLecture, haveLectures, study->microLectureChosen, microTip);

    const StudyRoomExamInfo exam = study->getStudyRoomExamInfo();
    // A paper counts as chosen only with a name, an id and a duration. The minutes are formatted
    // with six significant digits and no trailing zeros: 2700 seconds give 45 and 2730 give 45.5.
    const bool paper = !exam.examTypeName.isEmpty() && exam.paperId > 0 && exam.durationSeconds > 0;
    fill(m_exam, paper, study->examTaskChosen,
         paper ? tr("An exam paper has been selected, the total time is %1 minutes").arg(QString::number(exam.durationSeconds / 60.0, 'g', 6))
               : tr("You can choose a test paper and send it to students for self-test"));
}

int CStudyTaskSetting::calUsefulMicroLectureCount()
{
    const QVector<MicroLecture>& list = CYqYavCore::instance()->microLectures;
    return int(std::count_if(list.begin(), list.end(), usable));
}

// Adds up the usable lectures in seconds. A negative duration counts as zero, so -1, 300 and 120
// make 420.
int CStudyTaskSetting::calAllMicroLectureDuration()
{
    int total = 0;
    for (const MicroLecture& lecture : CYqYavCore::instance()->microLectures) {
        if (usable(lecture))
            total += qMax(0, lecture.joinVideoDuration);
    }
    return total;
}

// Answers the manager's call to prepare the lectures. With an empty list there is nothing to save,
// so the result is reported at once instead of after a network round trip.
void CStudyTaskSetting::prepareMicroLecture()
{
    if (CYqYavCore::instance()->microLectures.isEmpty()) {
        CStudyRoomManager::instance()->checkMicroLectureReady(false, -1);
        return;
    }
    saveMicroLectureSnapshot();
}

// Needs the network object, a lesson id and at least one lecture. If one is missing, no reply
// would ever come, so the preparation is stopped here instead of being left to run into its
// timeout.
void CStudyTaskSetting::saveMicroLectureSnapshot()
{
    CYqYavCore* core = CYqYavCore::instance();
    CYqNetworkRequest* network = CYqNetworkRequest::instance();
    if (network && core->courseInfo.lessonId != 0 && !core->microLectures.isEmpty()) {
        // The slot is passed as text and looked up at run time: a changed name or parameter list
        // still compiles, but the reply would no longer arrive.
        network->saveMicroLectureSnapshot(
            core->courseInfo.lessonId, core->microLectures, this,
            SLOT(onSaveMicroLectureSnapshotRequestFinished(const YqYavCore::Request&, const YqYavCore::Response&)));
        return;
    }
    toast(tr("failed to ready micro lecture, please check again."), CToastMessage::TipInfo);
    CStudyRoomManager::instance()->stopSelfStudyRoomPrepared(false);
}

void CStudyTaskSetting::onSaveMicroLectureSnapshotRequestFinished(const YqYavCore::Request& request, const YqYavCore::Response& response)
{
    // Only the path of the address is logged, which leaves out its query.
    qDebug().noquote() << "onSaveMicroLectureSnapshotRequestFinished" << QUrl(request.url).path()
                       << CYqNetworkRequest::bodyForLog(QString::fromUtf8(response.raw));
    // The answer of an abandoned preparation goes no further.
    if (!CStudyRoomManager::instance()->isPreparing())
        return;
    // The snapshot is stored: the next step gets a fresh time limit before the room is told that
    // the lectures are ready.
    if (response.code == 0) {
        holdStep(CRequestGuard::defaultTimeoutMs);
        CSocketControl::instance()->microLessonReady();
        // The list can be emptied while the request is under way; the manager then gets the same
        // report as in prepareMicroLecture.
        if (CYqYavCore::instance()->microLectures.isEmpty())
            CStudyRoomManager::instance()->checkMicroLectureReady(false, -1);
        return;
    }
    qDebug().noquote() << "error : " << response.message;
    // The server's own message is preferred, and the general text fills in when it is empty.
    toast(response.message.isEmpty() ? tr("failed to save micro lecture snapshot.") : response.message, CToastMessage::TipError);
    CStudyRoomManager::instance()->stopSelfStudyRoomPrepared(false);
}

// Sorts the stored paper into three cases. A complete one is saved as a snapshot, a wholly blank
// one is reported at once as nothing to issue, and a half-filled one, such as a name and id 12
// with a duration of 0, stops the preparation.
void CStudyTaskSetting::prepareSelfStudyExam()
{
    CStudyRoomManager* study = CStudyRoomManager::instance();
    const StudyRoomExamInfo exam = study->getStudyRoomExamInfo();
    CYqNetworkRequest* network = CYqNetworkRequest::instance();
    if (network && !exam.examTypeName.isEmpty() && exam.paperId > 0 && exam.durationSeconds > 0) {
        network->saveExamPaperSnapshot(
            exam.paperId, exam.examTypeName, this,
            SLOT(onSaveExamPaperSnapshotRequestFinished(const YqYavCore::Request&, const YqYavCore::Response&)));
        return;
    }
    if (exam.examTypeName.isEmpty() && exam.paperId < 1 && exam.durationSeconds < 1) {
        study->checkSelfStudyExamReady(false, -1);
        return;
    }
    toast(tr("failed to lssue exam paper, please check again."), CToastMessage::TipInfo);
    study->stopSelfStudyRoomPrepared(false);
}

// Second step for the exam: a stored snapshot leads on to issuing the paper, an error stops the
// preparation. The answer is dropped if the preparation has ended in the meantime.
void CStudyTaskSetting::onSaveExamPaperSnapshotRequestFinished(const YqYavCore::Request& request, const YqYavCore::Response& response)
{
    if (!CStudyRoomManager::instance()->isPreparing())
        return;
    if (response.code == 0) {
        lessueExamPaper();
        return;
    }
    qDebug().noquote() << "onSaveExamPaperSnapshotRequestFinished" << QUrl(request.url).path() << "error : " << response.message;
    toast(response.message.isEmpty() ? tr("failed to save exam paper snapshot.") : response.message, CToastMessage::TipError);
    CStudyRoomManager::instance()->stopSelfStudyRoomPrepared(false);
}

// Sends the paper to the room. The stored choice is read afresh, as it may have changed during the
// request, and it is examTypeId that must be filled here, whereas the snapshot went by
// examTypeName.
void CStudyTaskSetting::lessueExamPaper()
{
    CStudyRoomManager* study = CStudyRoomManager::instance();
    const StudyRoomExamInfo exam = study->getStudyRoomExamInfo();
    if (!exam.examTypeId.isEmpty() && exam.paperId > 0 && exam.durationSeconds > 0) {
        holdStep(CRequestGuard::defaultTimeoutMs);
        CSocketControl::instance()->lssueExamPaper(exam.paperId, exam.examTypeId, exam.durationSeconds);
        return;
    }
    toast(tr("failed to lssue exam paper, please check again."), CToastMessage::TipError);
    study->stopSelfStudyRoomPrepared(false);
}

// Stores the tick in the manager, where resetUI finds it again when the panel is refilled. For
// self-study the value of checked is ignored, since that task cannot be dropped.
void CStudyTaskSetting::onChoiceChecked(TaskType type, bool checked)
{
    CStudyRoomManager* study = CStudyRoomManager::instance();
    switch (type) {
    case ExamTask:
        study->examTaskChosen = checked;
        break;
    case MicroLectureTask:
        study->microLectureChosen = checked;
        break;
    case SelfStudyTask:
        study->selfStudyChosen = true;
        break;
    }
}

// Opens the chooser that belongs to the tile and closes this panel. The choices already made stay
// in the manager and the core.
void CStudyTaskSetting::onSelectButtonClicked(TaskType type)
{
    QWidget* window = GroupRoomUi::currentWindow();
    if (!window)
        return;
    CStudyRoomManager* study = CStudyRoomManager::instance();
    // The window's area in screen coordinates: a window whose content starts at (100, 50) with
    // size 1280 x 720 gives the rectangle (100, 50, 1280, 720).
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    if (type == ExamTask) {
        // The manager is marked as choosing for the study room before the exam settings are
        // requested, so the mark is in place when their answer comes. An exam page already open is
        // closed first.
        study->setInSelfStudyRoomExam(true);
        CClassroomExamManager::instance()->closeClassroomExam();
        CSocketControl::instance()->getExamSettingInfo();
        study->closeStudyTaskSetting();
    } else if (type == MicroLectureTask) {
        // A chooser left open is closed before a new one is shown, and this panel goes last, once
        // its successor is up.
        study->closeMicroLectureSetting();
        study->showMicroLectureSetting(area, window);
        study->closeStudyTaskSetting();
    }
}

void CStudyTaskSetting::paintEvent(QPaintEvent*)
{
    // Needed for the style sheet background, which a plain QWidget subclass does not paint on its
    // own.
    GroupRoomUi::paintStyled(this);
}
