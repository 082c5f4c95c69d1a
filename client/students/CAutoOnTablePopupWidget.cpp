/*
 * Builds a small fixed-size pop-up with a switch and a stepper for the interval, and announces
 * each user change by signal. The checked state of the switch button is the single record of on or
 * off; m_interval holds the seconds. The constructor lays everything out and ends with
 * updateStatus, which sets the knobs and also sends an analytics event. The switch handler
 * reports, emits and closes, while the stepper handlers emit and leave the pop-up open.
 */
#include "CAutoOnTablePopupWidget.h"

#include "YqTrackAgent.h"

#include <QLabel>
#include <QPushButton>

namespace {

QLabel* styledLabel(QWidget* parent, const QRect& geometry, const char* style, const QString& text = QString())
{
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setStyleSheet(QLatin1String(style));
    label->setText(text);
    return label;
}

QPushButton* styledButton(QWidget* parent, const QRect& geometry, const char* objectName, const char* style,
                          const QString& text = QString())
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setGeometry(geometry);
    button->setStyleSheet(QLatin1String(style));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The interval is taken as given and shown unchanged; the limits apply from the first press of a
// stepper button.
CAutoOnTablePopupWidget::CAutoOnTablePopupWidget(bool open, int interval, QWidget* parent)
    : CBasePopupWidget(parent)
    , m_interval(interval)
{
    setFixedSize(230, 100);
    auto* background = new QWidget(mainWidget);
    background->setObjectName(QStringLiteral("bgWidget"));
    background->setGeometry(0, 0, width(), height());
    background->setAttribute(Qt::WA_StyledBackground);
    background->setStyleSheet(QStringLiteral("QWidget#bgWidget{border-radius:4px;background-color:#454545;}"));

    styledLabel(background, QRect(10, 10, 80, 16), "QLabel{font-size:12px;color:rgba(255,255,255,0.5);}",
                QStringLiteral("开启定时上台"));
    m_btOpen = styledButton(background, QRect(90, 14, 20, 10), "btOpen",
                            "QPushButton{border-radius:4px;margin:1px 1px 1px 1px;background-color:#282828;}");
    m_btOpen->setCheckable(true);
    m_btOpen->setChecked(open);
    connect(m_btOpen, &QPushButton::clicked, this, &CAutoOnTablePopupWidget::onBtOpenClicked);
    // Both knobs are children of the 20-wide switch, one on the right half for on, one on the left
    // for off. A plain label ignores mouse presses, so a click on a knob still reaches the button.
    m_onKnob = styledLabel(m_btOpen, QRect(10, 0, 10, 10), "QLabel{border-radius:5px;background-color:#EF4C4F;}");
    m_onKnob->hide();
    m_offKnob = styledLabel(m_btOpen, QRect(0, 0, 10, 10), "QLabel{border-radius:5px;background-color:#7F7F7F;}");
    styledLabel(background, QRect(10, 31, background->width(), 16), "QLabel{font-size:11px;color:rgba(255,255,255,0.5);}",
                QStringLiteral("*打开开关则立即生效，默认从下一组开始*"));
    styledLabel(background, QRect(10, 66, 55, 16), "QLabel{font-size:12px;color:rgba(255,255,255,0.5);}",
                QStringLiteral("轮播时间"));
    // This button has no right border and the plus button no left one, because the label between
    // them draws those edges; otherwise they would be doubled.
    m_btSub = styledButton(background, QRect(70, 61, 24, 24), "btSub",
                           "QPushButton{border-style:solid;border-width:1px 0px 1px 1px;border-top-left-radius:4px;"
                           "border-bottom-left-radius:4px;border-color:rgba(255,255,255,0.5);font-size:12px;"
                           "color:rgba(255,255,255,0.5);}",
                           QStringLiteral("-"));
    connect(m_btSub, &QPushButton::clicked, this, &CAutoOnTablePopupWidget::onBtSubClicked);
    m_intervalLabel = styledLabel(background, QRect(94, 61, 42, 24),
                                  "QLabel{border-style:solid;border-width:1px;border-radius:0px;"
                                  "border-color:rgba(255,255,255,0.5);font-size:12px;color:rgb(255,255,255);}");
    m_intervalLabel->setObjectName(QStringLiteral("intervalLabel"));
    m_intervalLabel->setAlignment(Qt::AlignCenter);
    showInterval();
    m_btAdd = styledButton(background, QRect(136, 61, 24, 24), "btAdd",
                           "QPushButton{border-style:solid;border-width:1px 1px 1px 0px;border-top-right-radius:4px;"
                           "border-bottom-right-radius:4px;border-color:rgba(255,255,255,0.5);font-size:12px;"
                           "color:rgba(255,255,255,0.5);}",
                           QStringLiteral("+"));
    connect(m_btAdd, &QPushButton::clicked, this, &CAutoOnTablePopupWidget::onBtAddClicked);
    updateStatus();
}

bool CAutoOnTablePopupWidget::isOpen() const
{
    return m_btOpen->isChecked();
}

// Sends the event first, with autoPlaying and open carrying the same flag, then shows the knob
// that matches. It runs at construction and after each click on the switch.
void CAutoOnTablePopupWidget::updateStatus()
{
    const bool open = m_btOpen->isChecked();
    const QString flag = open ? QStringLiteral("jsonbool|true") : QStringLiteral("jsonbool|false");
    YqTrackAgent::instance()->onEventTriger4NormalType(
        QStringLiteral("xw_ls_zdst"),
        {{QStringLiteral("autoPlaying"), flag},
         {QStringLiteral("countTimeConf"), QStringLiteral("json_int|") + QString::number(m_interval)},
         {QStringLiteral("open"), flag}},
        QStringLiteral("0090"));
    m_onKnob->setVisible(open);
    m_offKnob->setVisible(!open);
}

void CAutoOnTablePopupWidget::onBtOpenClicked()
{
    // A checkable button toggles before it emits clicked, so isChecked already holds the new state
    // here. Closing comes last, after listeners have been told.
    updateStatus();
    emit sigSetAutoOnTableOpen(m_btOpen->isChecked());
    close();
}

void CAutoOnTablePopupWidget::onBtSubClicked()
{
    // Raising to 20 before subtracting keeps the result at 15 or more: 40 gives 35, and 15 gives
    // 20 - 5 = 15. The signal goes out even when the value did not change.
    m_interval = qMax(m_interval, 20) - 5;
    showInterval();
    emit sigSetAutoOnTableTime(m_interval);
}

void CAutoOnTablePopupWidget::onBtAddClicked()
{
    // Capping at 95 before adding keeps the result at 100 or less: 95 gives 100, and 100 gives 95
    // + 5 = 100.
    m_interval = qMin(m_interval, 95) + 5;
    showInterval();
    emit sigSetAutoOnTableTime(m_interval);
}

void CAutoOnTablePopupWidget::showInterval()
{
    m_intervalLabel->setText(QString::number(m_interval) + QStringLiteral("秒"));
}
