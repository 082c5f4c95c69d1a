#include "CComboLabel.h"

#include "IconGlyph.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"

#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>

CComboLabel::CComboLabel(QWidget* parent)
    : QFrame(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("text_label"));
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_textLabel->setContextMenuPolicy(Qt::NoContextMenu);

    m_dropDownButton = new QPushButton(this);
    m_dropDownButton->setObjectName(QStringLiteral("drop_down_button"));
    m_dropDownButton->setCheckable(true);
    m_dropDownButton->setChecked(false);
    m_dropDownButton->setFlat(true);
    m_dropDownButton->setFocusPolicy(Qt::NoFocus);

    layout->addWidget(m_textLabel);
    layout->addWidget(m_dropDownButton);
    layout->addStretch();

    setStyleSheet(QStringLiteral(
        "CComboLabel QPushButton#drop_down_button{min-width:19px;max-width:19px;min-height:19px;max-height:19px;"
        "border:none;background:transparent;color:rgba(255,255,255,0.5);}"
        "CComboLabel QMenu#drop_down_menu{min-width:58px;border:none;background:rgba(49,49,49,1);border-radius:4px;"
        "padding-top:2px;padding-bottom:2px;}"
        "CComboLabel QMenu#drop_down_menu::item{background:transparent;min-width:50px;height:22px;font-size:12px;"
        YQ_UI_FONT_CSS "font-weight:400;color:rgba(255,255,255,0.5);line-height:17px;padding:4px 0px 5px 8px;}"
        "CComboLabel QMenu#drop_down_menu::item:selected{background:rgba(255,255,255,0.05);}"
        "CComboLabel QMenu#drop_down_menu::item:checked{color:rgba(255,255,255,1);}"
        "CComboLabel QMenu#drop_down_menu::separator{height:1px;background:#4C4C4C;}"
        "CComboLabel QMenu#drop_down_menu::indicator{width:0px;height:0px;}"));

    m_textLabel->installEventFilter(this);
    connect(m_dropDownButton, &QPushButton::clicked, this, &CComboLabel::onShowSelectMenu);
}

CComboLabel::~CComboLabel()
{
    // A menu still open goes with the children, once this part is gone: no closing step then.
    if (m_menu)
        disconnect(m_menu, nullptr, this, nullptr);
}

void CComboLabel::setLabelText(const QString& text)
{
    const bool blocked = m_textLabel->blockSignals(true);
    m_textLabel->setText(text);
    m_textLabel->blockSignals(blocked);
}

void CComboLabel::setArrowButtonText(const QString& text, int pixelSize)
{
    YavClientGlobal::initIconFont();
    IconGlyph::apply(m_dropDownButton, pixelSize);
    const bool blocked = m_dropDownButton->blockSignals(true);
    m_dropDownButton->setText(text);
    m_dropDownButton->blockSignals(blocked);
}

void CComboLabel::setComboList(const QList<ItemInfo>& list)
{
    if (&list == &m_items)
        return;
    m_items = list;
}

void CComboLabel::setSelection(const QString& value)
{
    m_selection = value;
}

void CComboLabel::onShowSelectMenu(bool visible)
{
    if (!visible) {
        if (m_menu)
            m_menu->hide();
        return;
    }
    if (m_menu) {
        m_menu->show();
        return;
    }

    auto* menu = new QMenu(this);
    m_menu = menu;
    menu->setObjectName(QStringLiteral("drop_down_menu"));
    menu->setWindowFlags(menu->windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    menu->setAttribute(Qt::WA_TranslucentBackground);
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("fusion"))) {
        fusion->setParent(menu);
        menu->setStyle(fusion);
    }
    connect(menu, &QObject::destroyed, this, &CComboLabel::onMenuDestroyed);

    for (const ItemInfo& item : qAsConst(m_items)) {
        QAction* action = menu->addAction(item.text);
        action->setCheckable(true);
        action->setProperty("value", item.value);
        action->setChecked(item.value == m_selection);
    }

    // The top-right corner of the menu sits 2 px inside the right edge and 2 px below the bottom.
    QPoint pos = mapToGlobal(QPoint(width() - 2, height() + 2));
    pos.rx() -= menu->sizeHint().width();

    QAction* picked = nullptr;
    connect(menu, &QMenu::triggered, this, [&picked](QAction* action) { picked = action; });
    // The menu's loop runs room events: one may close the window and free this label (and the
    // menu, its child) before exec returns.
    const QPointer<CComboLabel> alive(this);
    QAction* chosen = menu->exec(pos);
    if (!alive || !m_menu)
        return;
    if (!chosen)
        chosen = picked;
    if (chosen) {
        m_selection = chosen->property("value").toString();
        emit sigSelectionChanged(m_selection);
        if (!alive)
            return;
    }

    setEnabled(false);
    setEnabled(true);
    delete m_menu.data();
}

void CComboLabel::onMenuDestroyed()
{
    m_dropDownButton->setEnabled(false);
    m_dropDownButton->setEnabled(true);
    const QPoint local = m_dropDownButton->mapFromGlobal(QCursor::pos());
    if (!m_dropDownButton->contentsRect().contains(local))
        m_dropDownButton->setAttribute(Qt::WA_UnderMouse, false);
    m_dropDownButton->setChecked(false);
}

bool CComboLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textLabel && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        onShowSelectMenu(!m_dropDownButton->isChecked());
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void CComboLabel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_dropDownButton->move(m_textLabel->width() + 5, (height() - m_dropDownButton->height()) / 2);
    m_dropDownButton->raise();
}
