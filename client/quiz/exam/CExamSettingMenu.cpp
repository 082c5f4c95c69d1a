/*
 * Builds a small popup with two actions on the shared exam state in CYqYavCore. The type name
 * reaches its label only when updateExamTypeName is called, so call it after that state changes
 * and before the menu is shown. Viewing announces the stored exam id and marks the exam as
 * reopened; retaking closes the exam and then asks for the exam settings. Both actions end by
 * hiding the popup, while a real close also emits sigCloseToolPanel.
 */
#include "CExamSettingMenu.h"

#include "CClassroomExamManager.h"
#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "ExamStyle.h"
#include "ShadowedPanel.h"
#include "Uifeatures.h"

#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

const char kStyle[] = R"(
QWidget#main_widget { min-width: 220px; max-width: 220px; min-height: 140px; max-height: 140px; background: rgba(69, 69, 69, 1); border-radius: 4px; }
QLabel { background: transparent; }
QLabel#title_label, QLabel#type_name_label { font-size: 14px; color: #FFFFFF; }
QLabel#separator_line { min-height: 1px; max-height: 1px; background: rgba(255, 255, 255, 0.1); }
QLabel#tip_label { font-size: 12px; color: rgba(255, 255, 255, 0.5); }
QPushButton#view_data_button { border: none; background: transparent; color: #1D91FC; font-size: 13px; }
QPushButton#reset_button { min-width: 120px; min-height: 28px; max-height: 28px; border: none; border-radius: 14px; background: rgba(239, 76, 79, 1);
    color: #FFFFFF; font-size: 14px; }
QPushButton#reset_button:hover { background: rgba(239, 76, 79, 0.7); }
)";

} // namespace

// A Qt popup closes itself on a press outside it, so no code here watches for that.
CExamSettingMenu::CExamSettingMenu(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The style sheet holds main_widget at 220 by 140, so the window is 8 larger each way. Change
    // the two sizes together.
    setFixedSize(228, 148);
    QWidget* main = YqShadowedPanel::addMainWidget(this);

    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 18);
    // Tighter than the menu's drawing asks for: these fonts are taller, and the fixed size stays.
    layout->setSpacing(10);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(15, 10, 15, 10);
    titleRow->setSpacing(5);
    auto* title = new QLabel(tr("Recent Time"), main);
    title->setObjectName(QStringLiteral("title_label"));
    m_typeName = new QLabel(main);
    m_typeName->setObjectName(QStringLiteral("type_name_label"));
    // Markup in the type name is shown as typed, not interpreted.
    m_typeName->setTextFormat(Qt::PlainText);
    m_viewData = new QPushButton(tr("View Data"), main);
    m_viewData->setObjectName(QStringLiteral("view_data_button"));
    m_viewData->setFlat(true);
    m_viewData->setFocusPolicy(Qt::NoFocus);
    m_viewData->setCursor(Qt::PointingHandCursor);
    titleRow->addWidget(title);
    titleRow->addWidget(m_typeName, 0, Qt::AlignLeft | Qt::AlignVCenter);
    titleRow->addStretch();
    titleRow->addWidget(m_viewData, 0, Qt::AlignRight | Qt::AlignVCenter);
    layout->addLayout(titleRow);
    auto* line = new QLabel(main);
    line->setObjectName(QStringLiteral("separator_line"));
    layout->addWidget(line);
    m_retake = new QPushButton(tr("Retake Exam"), main);
    m_retake->setObjectName(QStringLiteral("reset_button"));
    m_retake->setFlat(true);
    m_retake->setFocusPolicy(Qt::NoFocus);
    m_retake->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_retake, 0, Qt::AlignHCenter);
    auto* tip = new QLabel(tr("*Click to open the latest test data*"), main);
    tip->setObjectName(QStringLiteral("tip_label"));
    tip->setAlignment(Qt::AlignCenter);
    layout->addWidget(tip);

    connect(m_viewData, &QPushButton::clicked, this, &CExamSettingMenu::viewRecentExamData);
    connect(m_retake, &QPushButton::clicked, this, &CExamSettingMenu::retakeExam);
    setStyleSheet(QLatin1String(kStyle));
}

void CExamSettingMenu::updateExamTypeName()
{
    const QString& name = CYqYavCore::instance()->examState.examTypeName;
    // An empty name gives an empty label instead of a bare pair of brackets; a name such as Mock
    // shows as (Mock).
    m_typeName->setText(name.isEmpty() ? QString() : QStringLiteral("(") + name + QStringLiteral(")"));
}

void CExamSettingMenu::viewRecentExamData(bool)
{
    // Taken by reference, so that setting onReOpen below changes the shared state and not a copy
    // of it.
    ClassroomExamState& exam = CYqYavCore::instance()->examState;
    // With an id of -1 there is no exam to open: the user gets a toast, nothing is announced and
    // the popup still hides.
    if (exam.examId == -1) {
        examstyle::toast(tr("Failed to view exam data"), CToastMessage::TipError);
    } else {
        emit Uifeatures::instance()->sigViewExamInfo(QString::number(exam.examId));
        // Set before the status signal, so that directly connected listeners find the flag already
        // true.
        exam.onReOpen = true;
        emit CSocketControl::instance()->sigClassroomExamStatusChanged();
    }
    hide();
}

void CExamSettingMenu::retakeExam()
{
    // The old exam is closed before the settings for a new one are asked for; keep this order.
    CClassroomExamManager::instance()->closeClassroomExam();
    CSocketControl::instance()->getExamSettingInfo();
    hide();
}

void CExamSettingMenu::closeEvent(QCloseEvent* event)
{
    // hide() sends no close event, so the two actions above do not pass through here. Dismissing
    // the popup by a press outside it does.
    emit Uifeatures::instance()->sigCloseToolPanel();
    QWidget::closeEvent(event);
}

void CExamSettingMenu::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
