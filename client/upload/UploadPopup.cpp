/*
 * Builds a frameless, topmost popup with one message and two buttons, and passes a click on either
 * button on as a signal. A click neither hides nor deletes the popup, so whoever connects to the
 * signals decides what follows. The text goes in through the label getter, and setLabel must be
 * called to place the label, since the constructor gives it no geometry.
 */
#include "UploadPopup.h"

#include "OutsideClose.h"
#include "YavClientGlobal.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>

UploadPopup::UploadPopup(int width, int height, QWidget* parent)
    : QWidget(parent), m_width(width), m_height(height)
{
    // The window is 20 px larger than the panel, which sits at 10,10: the 10 px left on each side
    // give the shadow, with its blur radius of 10, room to show.
    setFixedSize(width + 20, height + 20);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("MainWidget"));
    m_panel->setGeometry(10, 10, width, height);
    m_panel->setStyleSheet(QStringLiteral("#MainWidget{background-color:white;border-radius:10px;}"));
    auto* shadow = new QGraphicsDropShadowEffect(m_panel);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(QStringLiteral("#515151")));
    shadow->setOffset(0);
    m_panel->setGraphicsEffect(shadow);

    m_label = new QLabel(m_panel);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_label->setStyleSheet(QStringLiteral("font-size:20px;font-weight:500;color:rgba(51,51,51,1);line-height:30px;"));

    m_leftButton = new QPushButton(m_panel);
    m_leftButton->setGeometry(70, height - 70, 110, 40);
    m_leftButton->setStyleSheet(QStringLiteral(
        "QPushButton{background:white;border:1px solid rgba(254,184,185,1);border-radius:6px;color:rgba(239,76,79,1);font-size:16px;}"));
    m_rightButton = new QPushButton(m_panel);
    m_rightButton->setGeometry(width - 180, height - 70, 110, 40);
    m_rightButton->setStyleSheet(QStringLiteral(
        "QPushButton{background:rgba(239,76,79,1);border:none;border-radius:4px;color:white;font-size:16px;}"));
    for (QPushButton* button : {m_leftButton, m_rightButton}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_leftButton, &QPushButton::clicked, this, &UploadPopup::onLeftBtClicked);
    connect(m_rightButton, &QPushButton::clicked, this, &UploadPopup::onRightBtClicked);
    // Closed from outside, the popup takes its right answer, the one that loses nothing
    // ("继续上传", "知道了").
    OutsideClose::pressButton(this, {m_rightButton});
}

UploadPopup::~UploadPopup() = default;

void UploadPopup::setLabel()
{
    // The label's height is cut down to a multiple of 30 px: a popup height of 220 leaves 100, and
    // 100 / 30 = 3 lines give 90 px.
    m_label->setGeometry(20, 30, m_width - 40, ((m_height - 120) / 30) * 30);
}

void UploadPopup::centreOn(const QWidget* owner)
{
    // The owner may be a child widget, so the frame of its top-level window is what counts.
    const QRect area = owner ? owner->window()->frameGeometry() : YavClientGlobal::getScreenAvailableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void UploadPopup::onLeftBtClicked()
{
    emit sigLeftBtClicked();
}

void UploadPopup::onRightBtClicked()
{
    emit sigRightBtClicked();
}
