/*
 * Draws one ranking row and fills it from a group's record. The constructor lays out the labels
 * and the bar, and updateGroupInfo then passes the record to the individual setters. Appearance
 * depends partly on dynamic properties: the style sheet reads "signed" and "is_self", while the
 * progress bar reads "color_strip". A label whose property changes has to be repolished before the
 * new look applies.
 */
#include "CAnswerRankListItem.h"

#include "CElidedLabel.h"
#include "CPkProgressBar.h"
#include "SocketEventRecords.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>
#include <QVariant>

namespace {

// Serves as the bar's track and also as its fill for the own group at 0 percent.
const QColor kBarBackground(0x28, 0x28, 0x28);

// Qt does not re-evaluate property selectors when a dynamic property changes, so the style is
// removed and applied again.
void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

// The flag here fixes only the "isSelfGroup" property and the coin label's offset. The name's
// style and the bar's look follow the record's isMyGroup, so the caller should pass the same value
// for both.
CAnswerRankListItem::CAnswerRankListItem(QWidget* parent, bool isSelfGroup)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AnswerRankListItem"));
    setProperty("isSelfGroup", isSelfGroup);
    setFixedSize(248, 40);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 0, 0);
    layout->setSpacing(0);
    m_numberLabel = new QLabel(this);
    m_numberLabel->setObjectName(QStringLiteral("rank_number"));
    m_numberLabel->setFixedSize(22, 22);
    m_numberLabel->setAlignment(Qt::AlignCenter);
    // The medal is a child of the number label and covers it exactly, so the two share one place
    // in the row.
    m_medalLabel = new QLabel(m_numberLabel);
    m_medalLabel->setObjectName(QStringLiteral("rank_medal"));
    m_medalLabel->setGeometry(0, 0, 22, 22);
    m_medalLabel->setAlignment(Qt::AlignCenter);
    m_medalLabel->hide();
    layout->addWidget(m_numberLabel, 0, Qt::AlignVCenter);
    layout->addSpacing(9);
    auto* middle = new QVBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addSpacing(4);
    m_nameLabel = new CElidedLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("rank_name"));
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setFixedWidth(140);
    middle->addWidget(m_nameLabel);
    middle->addSpacing(3);
    m_progressBar = new CPkProgressBar(this);
    middle->addWidget(m_progressBar);
    middle->addStretch();
    layout->addLayout(middle);
    layout->addSpacing(10);
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addSpacing(isSelfGroup ? 14 : 8);
    m_coinLabel = new QLabel(this);
    m_coinLabel->setObjectName(QStringLiteral("rank_coin"));
    m_coinLabel->setFixedSize(40, 28);
    m_coinLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    right->addWidget(m_coinLabel);
    right->addStretch();
    layout->addLayout(right);
    layout->addSpacing(10);
    appThemeColorChanged();
}

// Can be called again at any time, as it replaces the whole style sheet.
void CAnswerRankListItem::appThemeColorChanged()
{
    setStyleSheet(QStringLiteral(
        "QLabel#rank_number{color:rgba(255,255,255,0.5);font-size:12px;background:transparent;}"
        "QLabel#rank_medal{border-radius:11px;font-size:12px;font-weight:bold;color:#FFFFFF;}"
        "QLabel#rank_medal[signed=\"1\"]{background:qradialgradient(cx:0.5,cy:0.5,radius:0.6,stop:0 #FFE27A,stop:1 #F5A623);}"
        "QLabel#rank_medal[signed=\"2\"]{background:qradialgradient(cx:0.5,cy:0.5,radius:0.6,stop:0 #F2F4F7,stop:1 #A9B2BF);}"
        "QLabel#rank_medal[signed=\"3\"]{background:qradialgradient(cx:0.5,cy:0.5,radius:0.6,stop:0 #F7C59B,stop:1 #C97A3C);}"
        "QLabel#rank_name{color:#999999;font-size:14px;background:transparent;}"
        "QLabel#rank_name[is_self=\"true\"]{color:#FFFFFF;font-size:16px;}"
        "QLabel#rank_coin{color:#FFC267;font-size:14px;background:transparent;}"));
}

void CAnswerRankListItem::updateGroupInfo(const GroupAnswerRankInfo& group, int index)
{
    setGroupSortNum(group.rankNo);
    setGroupName(group.groupName, group.isMyGroup);
    setCoinCount(group.coinCount);
    setProgressValue(group, index);
}

void CAnswerRankListItem::setGroupSortNum(int number)
{
    if (number >= 1 && number <= 3) {
        // The number is cleared rather than its label hidden, because hiding the parent would hide
        // the medal too.
        m_numberLabel->clear();
        m_medalLabel->setProperty("signed", number);
        repolish(m_medalLabel);
        m_medalLabel->show();
    } else {
        // Places outside 1 to 3, zero and negative ones included, are shown as plain numbers.
        m_numberLabel->setText(QString::number(number));
        m_medalLabel->hide();
    }
}

void CAnswerRankListItem::setGroupName(const QString& name, bool isSelf)
{
    // Set before repolish(), which is what makes the larger white style take effect or go away.
    m_nameLabel->setProperty("is_self", isSelf);
    // The label cuts the name to its width when painting, and shows it whole on hover.
    m_nameLabel->setText(name);
    repolish(m_nameLabel);
}

QString CAnswerRankListItem::coinText(int count)
{
    // A negative number brings its own sign, so no plus is put in front; zero reads "+0".
    if (count < 0)
        return QString::number(count);
    // 9999 is still written out as "+9999", while 10000 becomes "+1w+".
    if (count > 9999)
        return QStringLiteral("+1w+");
    return QStringLiteral("+") + QString::number(count);
}

void CAnswerRankListItem::setCoinCount(int count)
{
    m_coinLabel->setText(coinText(count));
}

QColor CAnswerRankListItem::indexColor(int index)
{
    static const char* const colours[10] = {"#FF6767", "#8567FF", "#FF8B47", "#93D607", "#F13737",
                                            "#F137B9", "#67BEFF", "#25CB84", "#007ED4", "#FFC267"};
    // The remainder of a negative number is negative in C++, so 10 is added before the second
    // modulo. Index 12 gives slot 2, and -3 gives slot 7.
    const int slot = ((index % 10) + 10) % 10;
    return QColor(QString::fromLatin1(colours[slot]));
}

void CAnswerRankListItem::setProgressValue(const GroupAnswerRankInfo& group, int index)
{
    const bool self = group.isMyGroup;
    const int percent = qBound(0, group.percent, 100);
    // The range comes before the value because QProgressBar ignores a value outside its current
    // range.
    m_progressBar->setRange(0, 100);
    m_progressBar->setTextVisible(false);
    m_progressBar->setValue(percent);
    m_progressBar->setBackgroundColor(kBarBackground);
    m_progressBar->setFixedSize(150, self ? 20 : 12);
    // This switches the bar to its striped form. It has to precede setProgressColor, whose repaint
    // then shows the new form.
    m_progressBar->setProperty("color_strip", self);
    // A striped bar at zero fills its whole width, so the fill takes the track's colour and only
    // the stripes stand out.
    m_progressBar->setProgressColor(self && percent == 0 ? kBarBackground : indexColor(index));
}
