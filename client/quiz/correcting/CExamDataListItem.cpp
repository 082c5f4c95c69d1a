/*
 * Builds one row of the students' table from an ExamCorrectingData record and turns a press of its
 * button into a request for that student's answers. The press also writes the student and the
 * row's counts into the core's shared correctingState, where FormCorrectingPanel reads them when
 * it is built or given new answers. The row itself opens no window and changes nothing on screen.
 */
#include "CExamDataListItem.h"

#include "CElidedLabel.h"
#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "CorrectingLook.h"
#include "Utility.h"
#include "WidgetFont.h"
#include "YqTrackAgent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

CExamDataListItem::CExamDataListItem(const ExamCorrectingData& data, QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(25);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 20, 0);
    layout->setSpacing(10);
    m_name = new CElidedLabel(this);
    m_name->setObjectName(QStringLiteral("name_label"));
    m_name->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral(YQ_UI_FONT_FAMILY), 12);
    font.setWeight(QFont::Normal);
    m_name->setTextFont(font);
    m_name->setFixedWidth(100);
    m_name->setText(data.userName);
    // A negative time is shown as zero: a timeCost of -5 is converted as 0 seconds.
    m_time = new QLabel(Utility::secConvertToTime(qMax(0, data.timeCost)), this);
    m_time->setObjectName(QStringLiteral("time_label"));
    layout->addWidget(m_name);
    layout->addSpacing(10);
    layout->addWidget(m_time);
    layout->addLayout(correctingcounts::addGroup(this, data.rightCount, data.wrongCount, data.partRightCount,
                                                 &m_right, &m_wrong, &m_partRight));
    layout->addStretch();
    // Either condition is enough for "View": a reviewed student, or a published question even if
    // this student was never reviewed. The caption is settled here and does not follow a later
    // change of the state.
    const bool viewOnly = data.reviewed || CYqYavCore::instance()->correctingState.published;
    m_operate = new QPushButton(viewOnly ? tr("View") : tr("Go to Correct"), this);
    m_operate->setObjectName(QStringLiteral("operate_button"));
    m_operate->setFlat(true);
    m_operate->setCursor(Qt::PointingHandCursor);
    m_operate->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_operate, 0, Qt::AlignRight);
    // The lambda holds its own copy of the record, because the constructor's reference may be gone
    // by the time of the click.
    connect(m_operate, &QPushButton::clicked, this, [this, data] { onOperate(data); });
}

QString CExamDataListItem::timeText() const
{
    return m_time->text();
}

void CExamDataListItem::setRequestGuard(CRequestGuard* guard)
{
    if (guard)
        guard->addButton(m_operate);
}

void CExamDataListItem::onOperate(const ExamCorrectingData& data)
{
    ExamCorrectingState& state = CYqYavCore::instance()->correctingState;
    CSocketControl::instance()->getUserCorrectInfo(state.questionId, data.userId);
    state.studentReviewed = data.reviewed;
    state.studentId = data.userId;
    state.studentName = data.userName;
    // The counts are read back from the labels that addGroup filled, so the panel starts from the
    // numbers this row shows.
    state.rightCount = m_right->text().toInt();
    state.wrongCount = m_wrong->text().toInt();
    state.partRightCount = m_partRight->text().toInt();
    YqTrackAgent::instance()->onEventTriger4NormalType(data.reviewed ? QStringLiteral("completion_see") : QStringLiteral("completion_review"),
                                                       QStringLiteral("0090"));
}
