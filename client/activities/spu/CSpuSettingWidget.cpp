/*
 * Builds the teacher's small goods panel and turns its two controls into room messages and window
 * changes. The switch slot tells the room through CSocketControl and then has CSpuManager show or
 * hide the floating button; the reset slot closes the panel, empties the goods list and goes back
 * to the shop window. The panel holds no goods state of its own: the count is read from
 * CSpuManager when updateGoodsBoxNum() is called, and its label stays empty until then.
 */
#include "CSpuSettingWidget.h"

#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CSpuManager.h"
#include "CSwitchButton.h"
#include "Uifeatures.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

CSpuSettingWidget::CSpuSettingWidget(QWidget* parent)
    : QWidget(parent)
{
    // The inner panel is 220 x 140 at (4, 4), which leaves a transparent rim of 4 pixels on each
    // side (4 + 220 + 4 = 228). The shadow's blur radius of 4 draws into that rim, so the three
    // sizes have to change together.
    setFixedSize(228, 148);
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing deletes the panel, so whoever keeps a pointer to it needs one that clears itself, as
    // the QPointer in CSpuManager does.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("spu_setting_panel"));
    panel->setGeometry(4, 4, 220, 140);
    panel->setStyleSheet(QStringLiteral(
        "#spu_setting_panel{background:#474747;border-radius:8px;}"
        "QLabel{color:#FFFFFF;font-size:14px;background:transparent;}"
        "#number_label{color:#B3B3B3;}"
        "#separator_line{background:#5C5C5C;}"
        "#resetting_button{color:#FFFFFF;font-size:13px;border:1px solid #FFFFFF;border-radius:14px;"
        "background:transparent;min-width:96px;min-height:28px;}"
        "#resetting_button:hover{border-color:#EF4C4F;color:#EF4C4F;}"
        "#resetting_tip_label{color:#808080;font-size:11px;}"));
    auto* shadow = new QGraphicsDropShadowEffect(panel);
    shadow->setBlurRadius(4);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 120));
    panel->setGraphicsEffect(shadow);

    auto* title = new QLabel(tr("goods window"), panel);
    title->setObjectName(QStringLiteral("title_label"));
    m_number = new QLabel(panel);
    m_number->setObjectName(QStringLiteral("number_label"));
    m_switch = new CSwitchButton(panel);
    m_switch->setObjectName(QStringLiteral("spu_setting_button"));
    // A 24 x 10 track inside a 1-pixel margin: the thumb is 12 across and slides to x 14.
    m_switch->setSwitchSize(24, 10);
    m_switch->setSwitchMargin(1);
    m_switch->setFixedSize(26, 12);
    m_switch->setBackgroundColor(QColor(0x28, 0x28, 0x28));
    m_switch->setCheckedBackground(QColor(0x28, 0x28, 0x28));
    m_switch->setThumbColor(QColor(0x7F, 0x7F, 0x7F));
    m_switch->setCheckedThumbColor(QColor(0xEF, 0x4C, 0x4F));
    m_switch->setCursor(Qt::PointingHandCursor);
    connect(m_switch, &CSwitchButton::toggled, this, &CSpuSettingWidget::onBtSpuSettingClicked);
    // The switch flips at once: held until the room has answered what it sent.
    (new CRequestGuard(this))->addWidget(m_switch);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(15, 8, 15, 13);
    row->setSpacing(5);
    row->addWidget(title);
    row->addWidget(m_number);
    row->addStretch();
    row->addWidget(m_switch);

    auto* line = new QFrame(panel);
    line->setObjectName(QStringLiteral("separator_line"));
    line->setFixedHeight(1);

    m_reset = new QPushButton(tr("resetting"), panel);
    m_reset->setObjectName(QStringLiteral("resetting_button"));
    m_reset->setCursor(Qt::PointingHandCursor);
    m_reset->setFocusPolicy(Qt::NoFocus);
    connect(m_reset, &QPushButton::clicked, this, &CSpuSettingWidget::onBtReSettingClicked);

    auto* tip = new QLabel(tr("*reset will close the current window*"), panel);
    tip->setObjectName(QStringLiteral("resetting_tip_label"));

    // The row, then the separator, 19 pixels, the button, 19 pixels and the tip.
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 18);
    column->setSpacing(0);
    column->addLayout(row);
    column->addWidget(line);
    column->addSpacing(19);
    column->addWidget(m_reset, 0, Qt::AlignHCenter);
    column->addSpacing(19);
    column->addWidget(tip, 0, Qt::AlignHCenter);
}

void CSpuSettingWidget::setBtSpuSettingSwitch(bool on)
{
    m_switch->setToggle(on);
    m_switch->update();
}

void CSpuSettingWidget::updateGoodsBoxNum()
{
    const int n = CSpuManager::instance()->getGoodsBoxNum();
    // Three goods show as "(3)"; with none the label is emptied rather than showing "(0)".
    m_number->setText(n > 0 ? QStringLiteral("(%1)").arg(n) : QString());
}

// The room is told first, then the local windows follow. Switching on also opens the goods box at
// once; switching off makes no call for the box here, only the one for the button.
void CSpuSettingWidget::onBtSpuSettingClicked(bool checked)
{
    CSocketControl::instance()->spuWindowSwitch(checked);
    CSpuManager* spu = CSpuManager::instance();
    spu->showSpuToolWidget(checked);
    if (checked)
        spu->openGoodsboxWebView();
}

void CSpuSettingWidget::onBtReSettingClicked()
{
    // The manager is fetched up front, and after the close the slot uses only the two singletons
    // and no member of the panel, because a closed panel is due for deletion.
    CSpuManager* spu = CSpuManager::instance();
    spu->closeSpuSettingWidget();
    CSocketControl::instance()->resetSpuList();
    spu->showSpuToolWidget(false);
    // isShowShopWindow() is true while the list is empty, so clearing it fits the shop window
    // opened next.
    spu->updateSpuList(QStringList());
    spu->openShopwindowWebView();
}

// A QWidget subclass does not paint a style sheet background by itself, hence the explicit
// PE_Widget. The visible grey panel is the child QFrame, so this matters only for a sheet that
// addresses the outer widget.
void CSpuSettingWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// The signal goes out before the base class accepts the event, so directly connected listeners run
// while the panel still exists.
void CSpuSettingWidget::closeEvent(QCloseEvent* event)
{
    emit Uifeatures::instance()->sigCloseToolPanel();
    QWidget::closeEvent(event);
}
