/*
 * Builds the small pop-up and carries out its two actions through the study-room manager. Viewing
 * asks the socket control to reopen the latest room, while starting over clears the stored choices
 * and brings up the task setting. Both actions end by hiding the menu; closing it tells the rest
 * of the interface through a signal instead.
 */
#include "CStudySettingMenu.h"

#include "CSocketControl.h"
#include "CStudyRoomManager.h"
#include "CToastMessage.h"
#include "GroupRoomUi.h"
#include "Uifeatures.h"
#include "WidgetFont.h"

#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const kMenuStyle = R"(
QLabel, QPushButton { )" YQ_UI_FONT_CSS R"(}
QLabel, QPushButton { background: transparent; }
#main_widget { min-width: 220px; max-width: 220px; min-height: 140px; max-height: 140px; background: rgba(69,69,69,1); border-radius: 4px; }
#title_label { font-size: 14px; color: white; }
#view_data_button { font-size: 12px; color: #3392FF; border: none; }
#separator_line { min-height: 1px; max-height: 1px; background: rgba(255,255,255,0.1); }
#reset_button { min-width: 88px; max-width: 88px; min-height: 28px; max-height: 28px; border: 1px solid rgba(255,255,255,0.5);
  border-radius: 14px; font-size: 14px; color: white; }
#tip_label { min-width: 200px; min-height: 15px; max-height: 15px; font-size: 12px; color: rgba(255,255,255,0.5); }
)";
} // namespace

CStudySettingMenu::CStudySettingMenu(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    // The 4 px margins on each side bring 228 x 148 down to the 220 x 140 that the style sheet
    // fixes for main_widget. The translucent border is where the shadow is drawn, so size, margins
    // and style must change together.
    setFixedSize(228, 148);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(0);
    auto* main = new QLabel(this);
    main->setObjectName(QStringLiteral("main_widget"));
    GroupRoomUi::addShadow(main, 4);
    outer->addWidget(main);
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 18);
    // Tighter than the layout's nominal 19 px so the four rows fit the 140 px frame.
    column->setSpacing(11);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(15, 10, 15, 13);
    top->setSpacing(5);
    auto* title = new QLabel(tr("Recent Time"), main);
    title->setObjectName(QStringLiteral("title_label"));
    m_viewData = new QPushButton(tr("View Data"), main);
    m_viewData->setObjectName(QStringLiteral("view_data_button"));
    GroupRoomUi::makeFlat(m_viewData);
    top->addWidget(title);
    top->addStretch();
    top->addWidget(m_viewData, 0, Qt::AlignRight);
    auto* separator = new QLabel(main);
    separator->setObjectName(QStringLiteral("separator_line"));
    auto* reset = new QPushButton(tr("ReStudy"), main);
    reset->setObjectName(QStringLiteral("reset_button"));
    GroupRoomUi::makeFlat(reset);
    auto* tip = new QLabel(tr("*Click to open the latest study data*"), main);
    tip->setObjectName(QStringLiteral("tip_label"));
    tip->setAlignment(Qt::AlignCenter);
    column->addLayout(top);
    column->addWidget(separator);
    column->addWidget(reset, 0, Qt::AlignHCenter);
    column->addWidget(tip, 0, Qt::AlignHCenter);
    setStyleSheet(QLatin1String(kMenuStyle));

    connect(m_viewData, &QPushButton::clicked, this, &CStudySettingMenu::viewRecentSelfStudyData);
    connect(reset, &QPushButton::clicked, this, &CStudySettingMenu::reSelfStudy);
}

// Reopens the latest room if its window is closed. Otherwise a known room id gives an error toast,
// and an id of 0 or less gives no message; the menu hides in all three cases.
void CStudySettingMenu::viewRecentSelfStudyData(bool)
{
    CStudyRoomManager* study = CStudyRoomManager::instance();
    if (study->isSelfStudyRoomUIClosed())
        CSocketControl::instance()->reopenStudyRoom(study->getSelfStudyRoomId());
    else if (study->getSelfStudyRoomId() > 0)
        CToastMessage::showMessage(tr("Failed to view self-study data"), CToastMessage::TipError, GroupRoomUi::currentWindow(), 3000,
                                   QString());
    hide();
}

// Without a current window it returns before clearing anything, so the earlier choices survive and
// the menu stays up.
void CStudySettingMenu::reSelfStudy()
{
    QWidget* window = GroupRoomUi::currentWindow();
    if (!window)
        return;
    CStudyRoomManager* study = CStudyRoomManager::instance();
    // Cleared before the panel is shown, since the task setting fills its tiles from the stored
    // choices.
    study->clearSelectSelfStudyInfo();
    study->showStudyTaskSetting(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()), window);
    hide();
}

// Reached through close(), as when a press outside dismisses the pop-up. hide(), which ends the
// two actions, sends no close event and so does not emit this signal.
void CStudySettingMenu::closeEvent(QCloseEvent* event)
{
    emit Uifeatures::instance()->sigCloseToolPanel();
    QWidget::closeEvent(event);
}

void CStudySettingMenu::paintEvent(QPaintEvent*)
{
    GroupRoomUi::paintStyled(this);
}
