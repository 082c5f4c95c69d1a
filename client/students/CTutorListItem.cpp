/*
 * Builds a checkable button from three labels and keeps their look in step with two states,
 * checked and online. The constructor picks a one-row or two-row layout from the height. Record
 * data flows from setInfo through setText and updateCountNum into the labels. Changes of either
 * state end in updatePolish, which turns them into one style property that the labels' sheet
 * selects on.
 */
#include "CTutorListItem.h"

#include "CElidedLabel.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "RoomRequestRecords.h"
#include "YavClientGlobal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const ushort kOffline = 0xE73B;
const ushort kOnline = 0xE712;

// States 0 and 1 share the dim colour. A label without the status property matches neither rule,
// so the property must be set before the first show.
const char* const kLabelStyle = "QLabel[status=\"0\"],QLabel[status=\"1\"]{background:transparent;font-size:12px;font-weight:500;"
                                "color:rgba(255,255,255,0.5);}"
                                "QLabel[status=\"2\"]{background:transparent;font-size:12px;font-weight:500;color:rgba(255,255,255,1);}";

} // namespace

CTutorListItem::CTutorListItem(int width, int height, QWidget* parent)
    : QPushButton(parent)
{
    YavClientGlobal::initIconFont();
    setFixedSize(width, height);
    setCheckable(true);

    m_iconLabel = new QLabel(this);
    IconGlyph::apply(m_iconLabel, 12);
    m_iconLabel->setText(QString(QChar(kOffline)));
    m_iconLabel->setContentsMargins(0, 0, 2, 0);
    m_iconLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nameLabel = new CElidedLabel(this);
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_nameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_countLabel = new QLabel(QStringLiteral("0/0"), this);
    m_countLabel->setTextFormat(Qt::PlainText);
    m_countLabel->setVisible(CYqYavCore::instance()->isBigLesson());
    m_countLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The dot is a child of the glyph label, so its geometry is relative to the glyph and it moves
    // with it.
    m_onlineDot = new QLabel(m_iconLabel);
    m_onlineDot->setGeometry(8, 2, 4, 4);
    m_onlineDot->setStyleSheet(QStringLiteral("QLabel{background-color:#44D27D;border-radius:2px;}"));
    m_onlineDot->hide();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(5, 3, 5, 3);
    row->setSpacing(3);
    // A height of 29 gives the single row; 30 already puts the count under the name.
    m_twoLines = height > 29;
    if (m_twoLines) {
        m_countLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_iconLabel->setFixedHeight(18);
        m_nameLabel->setFixedHeight(18);
        auto* iconColumn = new QVBoxLayout;
        iconColumn->setContentsMargins(0, 0, 0, 0);
        iconColumn->addWidget(m_iconLabel);
        iconColumn->addStretch();
        auto* textColumn = new QVBoxLayout;
        textColumn->setContentsMargins(0, 0, 0, 0);
        textColumn->setSpacing(3);
        textColumn->addWidget(m_nameLabel);
        textColumn->addWidget(m_countLabel);
        row->addLayout(iconColumn);
        row->addLayout(textColumn);
    } else {
        m_countLabel->setAlignment(Qt::AlignCenter);
        row->addWidget(m_iconLabel);
        row->addWidget(m_nameLabel);
        row->addWidget(m_countLabel);
    }
    for (QLabel* label : {m_iconLabel, static_cast<QLabel*>(m_nameLabel), m_countLabel})
        label->setStyleSheet(QLatin1String(kLabelStyle));
    QPushButton::setChecked(false);
    updatePolish(false);
    // A click, or the exclusive group unchecking the other items, goes past setChecked below.
    connect(this, &QAbstractButton::toggled, this, &CTutorListItem::updatePolish);
}

// The header only forward-declares LecturerInfo, so the destructor that frees m_info has to be
// defined where the type is complete.
CTutorListItem::~CTutorListItem() = default;

// Hides the non-virtual base method: a call through a QAbstractButton pointer skips this body and
// restyles only through toggled.
void CTutorListItem::setChecked(bool checked)
{
    QPushButton::setChecked(checked);
    updatePolish(checked);
}

void CTutorListItem::updatePolish(bool checked)
{
    const int status = !checked ? 0 : (m_online ? 2 : 1);
    for (QLabel* label : {m_iconLabel, static_cast<QLabel*>(m_nameLabel), m_countLabel}) {
        label->setProperty("status", status);
        // Qt does not re-evaluate property selectors when a dynamic property changes, so each
        // label is unpolished and polished again.
        label->style()->unpolish(label);
        label->style()->polish(label);
    }
}

void CTutorListItem::setText(const QString& text)
{
    m_nameLabel->setText(text);
}

void CTutorListItem::setCount(int online, int total)
{
    m_countLabel->setText(QStringLiteral("%1/%2").arg(online).arg(total));
}

void CTutorListItem::updateCountNum()
{
    if (m_info)
        setCount(m_info->onlineStuCount, m_info->stuCount);
}

void CTutorListItem::setInfo(LecturerInfo* info)
{
    // The record passed must not be the one already held, because reset deletes the old pointer
    // after storing the new one.
    m_info.reset(info);
    if (!m_info)
        return;
    setText(m_info->username);
    updateCountNum();
}

void CTutorListItem::setOnline(bool online)
{
    // The early return relies on the constructor having set up the offline glyph and the hidden
    // dot that match the initial false.
    if (m_online == online)
        return;
    m_online = online;
    m_iconLabel->setText(QString(QChar(online ? kOnline : kOffline)));
    m_onlineDot->setVisible(online);
    updatePolish(isChecked());
}
