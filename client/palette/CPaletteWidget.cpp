#include "CPaletteWidget.h"

#include <QDebug>
#include <QKeyEvent>

CPaletteWidget::CPaletteWidget(bool teacher, QWidget* parent)
    : QWidget(parent)
    , m_teacher(teacher)
{
    setObjectName(QStringLiteral("PaletteWidget"));
}

void CPaletteWidget::OnCourseWareChange(int id, QString value)
{
    qDebug() << "palette: courseware" << id << value;
}

void CPaletteWidget::OnYqlChange(int id, int page)
{
    qDebug() << "palette: yql" << id << page;
}

void CPaletteWidget::OnholderChanged() {}
void CPaletteWidget::showGuidePage() {}
void CPaletteWidget::autoEndGuide() {}
void CPaletteWidget::updateRandomSelectionBtnStatus() {}
void CPaletteWidget::forceCloseRedPacketDlg() {}

void CPaletteWidget::updateGroupRoomBtnStatus(bool inRoom)
{
    m_groupRoomActive = inRoom;
}

void CPaletteWidget::updateVideoPKBtnStatus(bool active)
{
    m_videoPKActive = active;
}

void CPaletteWidget::updateSelfStudyRoomBtnStatus(bool) {}
void CPaletteWidget::updateResourceBtnStatus(bool) {}
void CPaletteWidget::closeToolPanel() {}
void CPaletteWidget::OnExternalKeyPressEvent(QKeyEvent* event)
{
    if (event)
        qDebug() << "palette: key" << event->key();
}
void CPaletteWidget::onYqlPageNumUpdate(int) {}
void CPaletteWidget::onCoursePageChanged(int) {}
void CPaletteWidget::onGetCurrentPaletteMsg() {}
void CPaletteWidget::onUpdateAnswerBtnStatus() {}

void CPaletteWidget::onFormAnswerStatusChanged(const YqGlobal::AnswerState& state)
{
    m_formAnswerStatus = state;
}

void CPaletteWidget::gotoViewYQLAnswer() {}
