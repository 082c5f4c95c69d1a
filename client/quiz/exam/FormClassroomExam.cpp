/*
 * Builds the exam window: a setting page and a record page in one stack, switched by two tabs. The
 * self-study mode, read during construction, decides the height and whether the back button or the
 * title, tabs and close button show. Data comes in from outside through setExamSettingInfo and
 * updateExamRecordInfo, which hand it to the pages. Opening the record tab sends the request for
 * the records. Most ways out only emit a Uifeatures signal; the back button closes the window
 * directly.
 */
#include "FormClassroomExam.h"

#include "CIconButton.h"
#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "ExamStyle.h"
#include "FormExamRecord.h"
#include "FormExamSetting.h"
#include "IconGlyph.h"
#include "OutsideClose.h"
#include "Uifeatures.h"

#include <QButtonGroup>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Each tab is rounded only at its outer corners, so that the two side by side read as one switch.
const char kStyle[] = R"(
QWidget#main_widget { background: rgba(69, 69, 69, 1); border-radius: 8px; }
QLabel#head_label { font-size: 16px; font-weight: 500; color: #FFFFFF; background: transparent; }
QLabel#head_separator { min-height: 1px; max-height: 1px; background: rgba(255, 255, 255, 0.1); }
QPushButton#close_button { border: none; background: transparent; color: rgba(255, 255, 255, 0.6); }
QPushButton#close_button:hover { color: #FFFFFF; }
CIconButton#back_button { border: none; background: transparent; color: #FFFFFF; font-size: 14px; }
QPushButton#exam_setting_button, QPushButton#exam_record_button { min-width: 110px; min-height: 30px; border: none;
    background: rgba(255, 255, 255, 0.06); color: #FFFFFF; font-size: 14px; }
QPushButton#exam_setting_button { border-top-left-radius: 4px; border-bottom-left-radius: 4px; }
QPushButton#exam_record_button { border-top-right-radius: 4px; border-bottom-right-radius: 4px; }
QPushButton#exam_setting_button:checked, QPushButton#exam_record_button:checked { background: rgba(106, 106, 106, 1); }
)";

} // namespace

FormClassroomExam::FormClassroomExam(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    // Closing the window also deletes it, so a plain pointer kept elsewhere is dangling
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    // setupUI reads the mode again for the widgets, so both reads must agree. The self-study
    // window is 96 lower, as it goes without the tab row and the spacing around it.
    const bool selfStudy = CYqYavCore::instance()->isInSelfStudyRoomExam();
    setFixedSize(600, selfStudy ? 440 : 536);
    setupUI();
}

void FormClassroomExam::setupUI()
{
    const bool selfStudy = CYqYavCore::instance()->isInSelfStudyRoomExam();
    auto* outer = new QVBoxLayout(this);
    // Leaves a see-through border for the shadow, whose blur radius is also 10. Of the 600 in
    // width the panel gets 580.
    outer->setContentsMargins(10, 10, 10, 10);
    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("main_widget"));
    main->setAttribute(Qt::WA_StyledBackground);
    auto* shadow = new QGraphicsDropShadowEffect(main);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(QStringLiteral("#323232")));
    shadow->setOffset(0, 0);
    main->setGraphicsEffect(shadow);
    outer->addWidget(main);

    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 20);
    layout->setSpacing(0);

    auto* head = new QHBoxLayout;
    head->setSpacing(0);
    head->setContentsMargins(selfStudy ? 12 : 20, 12, 20, 13);
    m_backButton = new CIconButton(main, IconButtonALign(1));
    m_backButton->setObjectName(QStringLiteral("back_button"));
    m_backButton->setIconAndText(QChar(0xE650), tr("Break through the question"));
    if (QLabel* icon = m_backButton->iconLabel())
        IconGlyph::apply(icon, 15);
    m_backButton->setCursor(Qt::PointingHandCursor);
    m_backButton->setFlat(true);
    m_backButton->setFocusPolicy(Qt::NoFocus);
    // The back button is shown exactly when the title, the close button and the tabs are not. All
    // of them are created in both modes, so code that uses them needs no test of the mode.
    m_backButton->setVisible(selfStudy);
    // The glyph and the text sit in the button's own layout: it is as wide as they are.
    if (m_backButton->layout())
        m_backButton->setMinimumSize(m_backButton->layout()->sizeHint());
    auto* title = new QLabel(tr("Classroom Exam"), main);
    title->setObjectName(QStringLiteral("head_label"));
    title->setVisible(!selfStudy);
    m_closeButton = new QPushButton(QString(QChar(0xE70C)), main);
    m_closeButton->setObjectName(QStringLiteral("close_button"));
    IconGlyph::apply(m_closeButton, 16);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setFlat(true);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setVisible(!selfStudy);
    head->addWidget(m_backButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    head->addWidget(title, 0, Qt::AlignLeft | Qt::AlignVCenter);
    head->addStretch();
    head->addWidget(m_closeButton);
    layout->addLayout(head);
    auto* separator = new QLabel(main);
    separator->setObjectName(QStringLiteral("head_separator"));
    layout->addWidget(separator);
    layout->addSpacing(selfStudy ? 0 : 16);

    auto* tabs = new QWidget(main);
    auto* tabRow = new QHBoxLayout(tabs);
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(0);
    m_settingTab = new QPushButton(tr("Exam Setting"), tabs);
    m_settingTab->setObjectName(QStringLiteral("exam_setting_button"));
    m_recordTab = new QPushButton(tr("Exam Record"), tabs);
    m_recordTab->setObjectName(QStringLiteral("exam_record_button"));
    m_tabGroup = new QButtonGroup(this);
    m_tabGroup->setExclusive(true);
    for (QPushButton* tab : {m_settingTab, m_recordTab}) {
        tab->setFlat(true);
        tab->setCheckable(true);
        tab->setCursor(Qt::PointingHandCursor);
        tab->setFocusPolicy(Qt::NoFocus);
    }
    // The ids double as page positions in the stack, 0 for the setting page and 1 for the records.
    // The click handler passes the id straight to setCurrentIndex, so keep the order of the
    // addWidget calls in step.
    m_tabGroup->addButton(m_settingTab, 0);
    m_tabGroup->addButton(m_recordTab, 1);
    m_settingTab->setChecked(true);
    tabRow->addStretch();
    tabRow->addWidget(m_settingTab);
    tabRow->addWidget(m_recordTab);
    tabRow->addStretch();
    tabs->setVisible(!selfStudy);
    layout->addWidget(tabs);
    layout->addSpacing(selfStudy ? 0 : 10);

    // Created without a parent; addLayout below hands it to the panel's layout. The pages
    // themselves are children of the panel from the start.
    m_stack = new QStackedLayout;
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    m_settingPage = new FormExamSetting(main);
    m_settingPage->setObjectName(QStringLiteral("exam_setting"));
    // Child pages are no windows of their own.
    m_settingPage->setWindowFlags(Qt::Widget);
    m_recordPage = new FormExamRecord(main);
    m_recordPage->setObjectName(QStringLiteral("exam record"));
    m_stack->addWidget(m_settingPage);
    m_stack->addWidget(m_recordPage);
    m_stack->setCurrentIndex(0);
    layout->addLayout(m_stack);

    // The window closes only if the study task setting was really shown. When that returns false
    // the window stays, so the user is not left without either.
    connect(m_backButton, &QPushButton::clicked, this, [this] {
        if (examstyle::showStudyTaskSetting())
            close();
    });
    // The button does not close the window itself. It announces the wish with false, and whoever
    // listens to the signal takes care of the window; the record page's close signal takes the
    // same route.
    connect(m_closeButton, &QPushButton::clicked, this,
            [] { emit Uifeatures::instance()->sigShowClassroomExamSetting(false, nullptr); });
    // In the self-study set-up the back button stands where the close button is.
    OutsideClose::pressButton(this, {m_closeButton, m_backButton});
    connect(m_recordPage, &FormExamRecord::sigCloseClassroomExam, this,
            [] { emit Uifeatures::instance()->sigShowClassroomExamSetting(false, nullptr); });
    new CRequestGuard({m_settingTab, m_recordTab}, this);
    // idClicked comes from clicks and not from setChecked, so checking the first tab during the
    // build asks for nothing. On a click the page is switched before the request goes out, without
    // waiting for an answer.
    connect(m_tabGroup, &QButtonGroup::idClicked, this, [this](int id) {
        m_stack->setCurrentIndex(id);
        if (id == 1)
            CSocketControl::instance()->getExamRecordInfo();
    });
    setStyleSheet(QLatin1String(kStyle));
}

int FormClassroomExam::currentPage() const
{
    return m_stack->currentIndex();
}

void FormClassroomExam::setExamSettingInfo(const ExamSettingInfo& info)
{
    // The papers and types are kept in the window as well, even when there is no setting page to
    // pass them to.
    m_papers = info.examContents;
    m_types = info.examTypes;
    if (!m_settingPage)
        return;
    m_settingPage->setExamSettingInfo(info);
    CYqYavCore* core = CYqYavCore::instance();
    // The mode and the exam's state are read afresh on each call, unlike the layout, which keeps
    // the mode it was built with.
    if (core->isInSelfStudyRoomExam()) {
        // Both lines follow the same state: while an exam runs the page is disabled and the tip is
        // on, and the next call after it has ended reverses both.
        m_settingPage->setEnabled(!core->isClassroomExamStarted());
        m_settingPage->showExamProcessingTip(core->isClassroomExamStarted());
    } else {
        m_settingPage->updateExamTypeChoices();
    }
    // Runs in both modes, so the paper list is refreshed even while the page is disabled.
    m_settingPage->updateExamPaperList(info.examContents);
}

void FormClassroomExam::updateExamRecordInfo(const ExamRecordInfo& info)
{
    if (m_recordPage)
        m_recordPage->updateExamRecords(info);
}
