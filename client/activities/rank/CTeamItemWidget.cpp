/*
 * Builds the two entry types of the rank pages, a wide row for a group and a pill-shaped card for
 * a member, from shared label and background helpers. The setters take finished text, so callers
 * first pass names and counts through the teamrank functions. Highlighting is a dynamic property
 * on the background that the stylesheets select on, which is why it needs a repolish and why
 * isMainWidget() can read it back.
 */
#include "CTeamItemWidget.h"

#include "ActivitiesResources.h"
#include "CStudentHeadWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>
#include <QVariant>

namespace teamrank {

// The limit itself is still written out: 9999 gives "9999" and 10000 gives "1w+".
QString countText(int count)
{
    return count > 9999 ? QStringLiteral("1w+") : QString::number(count);
}

// The dots come on top of the kept part, so with keep 8 a name of 9 becomes 8 plus 3, 11 in all.
// Length is counted in UTF-16 units, so a character outside the basic plane counts as two.
QString shortName(const QString& name, int keep)
{
    return name.size() > keep ? name.left(keep) + QStringLiteral("...") : name;
}

} // namespace teamrank

namespace {

// Must stay the same word as in the [mine=true] selectors of both stylesheets below, or
// highlighting has no visible effect.
const char kMine[] = "mine";

// The object name matters to the look: the stylesheets address some labels by it, such as
// coinNumber and nameLabel.
QLabel* fixedLabel(QWidget* parent, const QSize& size, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFixedSize(size);
    // With QLabel's default automatic format, a name that contains tags would be rendered as rich
    // text instead of being shown as typed.
    label->setTextFormat(Qt::PlainText); // team and user names

    return label;
}

// The picture is scaled to fit without distortion and centred in its box, so a 15px picture in a
// 20px box keeps about 2.5px free on each side. A path that does not load leaves the label blank.
QLabel* pictureLabel(QWidget* parent, const QString& path, const QSize& box, const QSize& picture)
{
    QLabel* label = fixedLabel(parent, box, QStringLiteral("picture"));
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(QPixmap(path).scaled(picture, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return label;
}

// The row or card background: object name "mainWidget", highlighted through its "mine" property.
QWidget* background(QWidget* owner, const QString& style)
{
    auto* widget = new QWidget(owner);
    widget->setObjectName(QStringLiteral("mainWidget"));
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setStyleSheet(style);
    // This layout occupies the owner's single layout slot, so callers put their own row layout on
    // the returned widget and not on the owner.
    auto* fill = new QHBoxLayout(owner);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(widget);
    return widget;
}

// Qt matches property selectors when a widget is polished, so changing the property alone does not
// repaint the highlight. The property is set first, then the styles are dropped and applied again.
void highlight(QWidget* background)
{
    background->setProperty(kMine, true);
    // The children are included because the "[mine=true] QLabel" rule colours labels through their
    // ancestor's property.
    const QList<QWidget*> all = background->findChildren<QWidget*>() << background;
    for (QWidget* widget : all) {
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
}

const QString kCoin = QStringLiteral(":res1/images1/pkGroupRank/coin.png");
const QString kPraise = QStringLiteral(":res1/images1/pkGroupRank/praise.png");

} // namespace

// A fixed-size group row: rank, team name, then coin and praise counts, each count behind its
// picture. The 8px margins above and below leave exactly the 20px label height of the 36px row.
CTeamItemWidget::CTeamItemWidget(QWidget* parent)
    : QWidget(parent)
{
    initActivitiesResources();
    setFixedSize(426, 36);
    // The last rule is more specific than the one for coinNumber and praiseNumber, so a
    // highlighted row recolours its counts as well.
    m_background = background(this, QStringLiteral(
        "QWidget#mainWidget{background:#F8F8F8;border-radius:4px;}"
        "QWidget#mainWidget[mine=true]{background:#FFF6DC;}"
        "QLabel{font-size:14px;color:#333333;background:transparent;}"
        "QLabel#coinNumber,QLabel#praiseNumber{color:#666666;}"
        "QWidget#mainWidget[mine=true] QLabel{color:#EF4C4F;}"));
    auto* row = new QHBoxLayout(m_background);
    row->setContentsMargins(20, 8, 32, 8);
    row->setSpacing(0);
    m_rankLabel = fixedLabel(m_background, QSize(20, 20), QStringLiteral("rankLabel"));
    m_rankLabel->setAlignment(Qt::AlignCenter);
    m_teamLabel = fixedLabel(m_background, QSize(210, 20), QStringLiteral("teamLabel"));
    m_coinLabel = fixedLabel(m_background, QSize(40, 20), QStringLiteral("coinNumber"));
    m_praiseLabel = fixedLabel(m_background, QSize(40, 20), QStringLiteral("praiseNumber"));
    row->addWidget(m_rankLabel);
    row->addSpacing(20);
    row->addWidget(m_teamLabel);
    row->addSpacing(20);
    row->addWidget(pictureLabel(m_background, kCoin, QSize(20, 20), QSize(15, 15)));
    row->addSpacing(5);
    row->addWidget(m_coinLabel);
    row->addSpacing(40);
    row->addWidget(pictureLabel(m_background, kPraise, QSize(20, 20), QSize(15, 15)));
    row->addSpacing(5);
    row->addWidget(m_praiseLabel);
    row->addStretch();
}

// Ranks 1 to 3 show a picture and other ranks their number. A QLabel holds either text or a pixmap
// and setting one clears the other, so the wanted content is set last in both branches.
void CTeamItemWidget::setIconLabel(int rank)
{
    static const char* const pictures[] = {"one", "two", "three"};
    // The range check also keeps rank - 1 inside the array: rank 2 reads index 1 and loads
    // "two.png".
    if (rank >= 1 && rank <= 3) {
        m_rankLabel->setText(QString());
        m_rankLabel->setPixmap(
            QPixmap(QStringLiteral(":res1/images1/pkGroupRank/%1.png").arg(QLatin1String(pictures[rank - 1]))));
    } else {
        m_rankLabel->setPixmap(QPixmap());
        m_rankLabel->setText(QString::number(rank));
    }
}

void CTeamItemWidget::setTeamLabel(const QString& name) { m_teamLabel->setText(name); }
void CTeamItemWidget::setCoinNum(const QString& number) { m_coinLabel->setText(number); }
void CTeamItemWidget::setPraiseNum(const QString& number) { m_praiseLabel->setText(number); }

// The highlight goes one way, since nothing here removes the property; a row to be reused for
// another group would need that added.
void CTeamItemWidget::setMainWidget(bool mine)
{
    if (mine)
        highlight(m_background);
}

// Before highlighting the property does not exist, and the invalid QVariant converts to false.
bool CTeamItemWidget::isMainWidget() const { return m_background->property(kMine).toBool(); }

// A member card: the head picture on the left, and on the right the name above one line with both
// counts. The radius of 27px is half the 54px height, which gives the round ends.
CUserItemWidget::CUserItemWidget(QWidget* parent)
    : QWidget(parent)
{
    initActivitiesResources();
    setFixedSize(160, 54);
    m_background = background(this, QStringLiteral(
        "QWidget#mainWidget{background:#F2F2F2;border-radius:27px;}"
        "QWidget#mainWidget[mine=true]{background:#FFF6DC;}"
        "QLabel{font-size:12px;color:#666666;background:transparent;}"
        "QLabel#nameLabel{font-size:14px;color:#333333;}"
        "QWidget#mainWidget[mine=true] QLabel{color:#EF4C4F;}"));
    auto* row = new QHBoxLayout(m_background);
    row->setContentsMargins(2, 2, 8, 2);
    row->setSpacing(2);
    m_head = new CStudentHeadWidget(m_background);
    row->addWidget(m_head);
    auto* text = new QVBoxLayout;
    // The text column needs 8+15+2+15+8 = 48px and so fits the 50px that the row's 2px margins
    // leave.
    text->setContentsMargins(0, 8, 0, 8);
    text->setSpacing(2);
    m_nameLabel = fixedLabel(m_background, QSize(80, 15), QStringLiteral("nameLabel"));
    text->addWidget(m_nameLabel);
    auto* counts = new QHBoxLayout;
    counts->setSpacing(0);
    m_coinLabel = fixedLabel(m_background, QSize(38, 15), QStringLiteral("coinNumber"));
    m_praiseLabel = fixedLabel(m_background, QSize(38, 15), QStringLiteral("praiseNumber"));
    counts->addWidget(pictureLabel(m_background, kCoin, QSize(15, 15), QSize(15, 15)));
    counts->addSpacing(2);
    counts->addWidget(m_coinLabel);
    counts->addWidget(pictureLabel(m_background, kPraise, QSize(15, 15), QSize(15, 15)));
    counts->addSpacing(2);
    counts->addWidget(m_praiseLabel);
    counts->addStretch();
    text->addLayout(counts);
    row->addLayout(text);
    row->addStretch();
}

void CUserItemWidget::setHeadImage(const QString& url) { m_head->updateHeadImage(url, true, false); }
void CUserItemWidget::setNameLabel(const QString& name) { m_nameLabel->setText(name); }
void CUserItemWidget::setCoinNum(const QString& number) { m_coinLabel->setText(number); }
void CUserItemWidget::setPraiseNum(const QString& number) { m_praiseLabel->setText(number); }

// Works like the group row: true sets the property for good and repolishes, false changes nothing.
void CUserItemWidget::setMainWidget(bool mine)
{
    if (mine)
        highlight(m_background);
}

bool CUserItemWidget::isMainWidget() const { return m_background->property(kMine).toBool(); }
