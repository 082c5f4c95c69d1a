/*
 * Builds one student's strip of labels and keeps its texts, stars and capsule in step with the
 * values its owner pushes in. Counts pass through setCount(), and only a changed text leads on to
 * updatePraiseBgWidth(), which resizes the capsule. Star visibility is separate state, changed by
 * the show and hide calls; updateInfo() can reveal the shop medal but leaves the three lesson
 * stars alone. The panel filters the events of the four star labels: on Enter starTip() maps the
 * label to its text, on Leave the tip is hidden. The constructor has to create the children before
 * initStyle() measures and styles them.
 */
#include "CStudentPersonalInfoPanel.h"

#include "CLabelHead.h"
#include "CStudentHeadWidget.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "StudentsUi.h"
#include "YqUserInfo.h"

#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// The border-image is stretched over the whole label, so the fixed size alone decides how large
// the picture is drawn.
QLabel* star(const QString& picture, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(20, 20);
    label->setStyleSheet(QStringLiteral("QLabel{border-image:url(%1);}").arg(picture));
    return label;
}

// Starts with the same text setCount() makes of zero, so a first count of 0 is no change and keeps
// the width measured in the constructor.
QLabel* countLabel(QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("QLabel{font-size:12px;font-weight:500;color:#FFFFFF;}"));
    return label;
}

QLabel* icon(const QString& picture, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(12, 12);
    label->setStyleSheet(QStringLiteral("QLabel{border-image:url(%1);}").arg(picture));
    return label;
}

} // namespace

// The widgets are children of the panel or of its capsule, so Qt deletes them with it; the nested
// layouts pass to the panel's main layout through addLayout().
CStudentPersonalInfoPanel::CStudentPersonalInfoPanel(QWidget* parent)
    : QWidget(parent)
{
    m_head = new CStudentHeadWidget(this);
    m_head->setMySelf(true);
    m_separator = new QLabel(this);
    m_separator->setFixedHeight(1);
    m_nameLabel = new QLabel(CYqYavCore::instance()->loginInfo.selfInfo.name, this);
    // Without this QLabel guesses the format, and a name containing markup would be rendered as
    // rich text instead of shown as typed.
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_groupLabel = new QLabel(this);
    m_groupLabel->setTextFormat(Qt::PlainText);
    m_signOnStar = star(QStringLiteral(":res/images/uifeatrue/star_signon.png"), this);
    m_coinStar = star(QStringLiteral(":res/images/uifeatrue/star_coin.png"), this);
    m_praiseStar = star(QStringLiteral(":res/images/uifeatrue/star_praise.png"), this);
    m_shoppingStar = new CLabelHead(this);
    m_shoppingStar->setFixedSize(48, 14);
    // A pixmap set on the medal is scaled to fill 48 x 14, whatever its own proportions.
    m_shoppingStar->setScaledContents(true);

    m_capsule = new QWidget(this);
    // Makes the plain container paint the background that appThemeColorChanged() gives it by style
    // sheet.
    m_capsule->setAttribute(Qt::WA_StyledBackground);
    m_coinIcon = icon(QStringLiteral(":res/images/coin.png"), m_capsule);
    m_coinCount = countLabel(m_capsule);
    m_praiseIcon = icon(QStringLiteral(":res/images/praise.png"), m_capsule);
    m_praiseCount = countLabel(m_capsule);
    auto* capsuleRow = new QHBoxLayout(m_capsule);
    capsuleRow->setContentsMargins(5, 0, 5, 0);
    capsuleRow->setSpacing(2);
    capsuleRow->addWidget(m_coinIcon);
    capsuleRow->addWidget(m_coinCount);
    capsuleRow->addSpacing(10);
    capsuleRow->addWidget(m_praiseIcon);
    capsuleRow->addWidget(m_praiseCount);

    auto* firstRow = new QHBoxLayout;
    firstRow->setSpacing(5);
    // The casts give the list one common element type. Hidden labels take no room in the row, so
    // the visible stars close up to the left against the stretch.
    for (QWidget* w : {static_cast<QWidget*>(m_nameLabel), static_cast<QWidget*>(m_groupLabel), static_cast<QWidget*>(m_signOnStar),
                       static_cast<QWidget*>(m_coinStar), static_cast<QWidget*>(m_praiseStar), static_cast<QWidget*>(m_shoppingStar)})
        firstRow->addWidget(w);
    firstRow->addStretch();
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(firstRow);
    // Left alignment keeps the capsule at the row's start instead of centring its fixed width in
    // the column.
    column->addWidget(m_capsule, 0, Qt::AlignLeft);
    auto* row = new QHBoxLayout;
    row->setSpacing(5);
    row->addWidget(m_head);
    row->addLayout(column);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(5, 1, 5, 0);
    main->setSpacing(0);
    main->addWidget(m_separator);
    main->addLayout(row);

    initStyle();
    // Filters go on the labels themselves because Enter and Leave are sent to each label, not to
    // the panel.
    for (QObject* watched : {static_cast<QObject*>(static_cast<QLabel*>(m_shoppingStar)), static_cast<QObject*>(m_signOnStar),
                             static_cast<QObject*>(m_coinStar), static_cast<QObject*>(m_praiseStar)})
        watched->installEventFilter(this);
    // An explicit hide() is remembered, so showing the panel later does not bring the stars up
    // with it.
    hideAllStar();
}

// Needs the capsule's layout and both count labels, so it runs after the constructor has built
// them.
void CStudentPersonalInfoPanel::initStyle()
{
    updatePraiseBgWidth();
    appThemeColorChanged();
}

// Reads the theme anew on each call, so call it again after the colours change. The count labels
// keep their fixed white.
void CStudentPersonalInfoPanel::appThemeColorChanged()
{
    const AppTheme& theme = StudentsUi::theme();
    m_nameLabel->setStyleSheet(QStringLiteral("QLabel{font-size:12px;font-weight:500;color:%1;}").arg(theme.textColor1));
    m_groupLabel->setStyleSheet(QStringLiteral("QLabel{font-size:12px;font-weight:500;color:%1;}").arg(theme.textColor2));
    // The QWidget selector also matches the labels inside the capsule, so they get the same
    // background. A radius of 8 on a height of 17 gives nearly half-round ends.
    m_capsule->setStyleSheet(QStringLiteral("QWidget{border-radius:8px;background:%1;}").arg(theme.color3));
    m_separator->setStyleSheet(QStringLiteral("QLabel{background:%1;}").arg(theme.textColor4));
}

void CStudentPersonalInfoPanel::setName(const QString& name)
{
    m_nameLabel->setText(name);
}

// Overwrites a name given through setName(). The group is put in brackets, so "A" becomes "[A]"
// and an empty group name still shows "[]".
void CStudentPersonalInfoPanel::updateInfo(const YqUserInfo& user)
{
    m_head->updateHeadImage(user.avatar, true, false);
    m_nameLabel->setText(user.name);
    m_groupLabel->setText(QStringLiteral("[%1]").arg(user.tutorRealmGroupName));
    updateHeadWearAndShoppingStar(user.userId);
    // Both results are stored first because a direct || would skip the second call: with coins
    // going from 0 to 5 and praise from 0 to 3, praise would stay at 0. It also means one resize
    // for both.
    const bool coins = setCount(m_coinCount, user.coinCount);
    const bool praise = setCount(m_praiseCount, user.thumbUpCount);
    if (coins || praise)
        updatePraiseBgWidth();
}

// Without a matching record nothing is touched: a medal and decoration set earlier stay as they
// are.
void CStudentPersonalInfoPanel::updateHeadWearAndShoppingStar(const QString& userId)
{
    for (const VirtualCommodityInfo& item : CYqYavCore::instance()->headWears) {
        if (item.userId != userId)
            continue;
        showShoppingStar(item.medalImg, item.medalName);
        m_head->setWearImage(item.portraitWidgetImg);
        return;
    }
}

// The star and its tip are set at once, before the picture is requested; without a network
// instance the star is shown but no picture is asked for.
void CStudentPersonalInfoPanel::showShoppingStar(const QString& imageUrl, const QString& tip)
{
    m_shoppingStar->show();
    m_shoppingTip = tip;
    if (CYqNetworkRequest* network = CYqNetworkRequest::instance())
        network->getHeadPicture(imageUrl, m_shoppingStar);
}

// The label's text is the only store of the count, hence the comparison as text. With "9" shown,
// 10 sets "10" and returns true, so the caller widens the capsule; a second 10 returns false and
// costs no layout work.
bool CStudentPersonalInfoPanel::setCount(QLabel* label, int value)
{
    const QString text = QString::number(value);
    if (label->text() == text)
        return false;
    label->setText(text);
    return true;
}

void CStudentPersonalInfoPanel::setCoin(int coins)
{
    if (setCount(m_coinCount, coins))
        updatePraiseBgWidth();
}

void CStudentPersonalInfoPanel::setPraise(int praise)
{
    if (setCount(m_praiseCount, praise))
        updatePraiseBgWidth();
}

// The capsule has a fixed size and does not grow with its labels, so every change of a count text
// has to be followed by this call.
void CStudentPersonalInfoPanel::updatePraiseBgWidth()
{
    if (!m_coinCount || !m_praiseCount)
        return;
    // Drops the layout's cached sizes, so that sizeHint() measures the present texts.
    m_capsule->layout()->invalidate();
    m_capsule->setFixedSize(m_capsule->layout()->sizeHint().width(), 17);
}

void CStudentPersonalInfoPanel::showSignOnStar()
{
    m_signOnStar->show();
}

void CStudentPersonalInfoPanel::showPraiseStar()
{
    m_praiseStar->show();
}

void CStudentPersonalInfoPanel::showCoinStar()
{
    m_coinStar->show();
}

// Leaves the shop medal alone; hideAllStar() covers that as well.
void CStudentPersonalInfoPanel::hideLessonStar()
{
    m_signOnStar->hide();
    m_coinStar->hide();
    m_praiseStar->hide();
}

void CStudentPersonalInfoPanel::hideAllStar()
{
    hideLessonStar();
    m_shoppingStar->hide();
}

// Matches by object identity. The medal's tip is empty until showShoppingStar() sets one, and
// eventFilter() then shows no tip.
QString CStudentPersonalInfoPanel::starTip(QObject* watched) const
{
    if (watched == static_cast<QObject*>(static_cast<QLabel*>(m_shoppingStar)))
        return m_shoppingTip;
    if (watched == m_signOnStar)
        return QStringLiteral("签到之星");
    if (watched == m_praiseStar)
        return QStringLiteral("表扬之星");
    if (watched == m_coinStar)
        return QStringLiteral("金币之星");
    return QString();
}

bool CStudentPersonalInfoPanel::eventFilter(QObject* watched, QEvent* event)
{
    const bool star = watched == static_cast<QObject*>(static_cast<QLabel*>(m_shoppingStar)) || watched == m_signOnStar || watched == m_praiseStar
        || watched == m_coinStar;
    if (star && event->type() == QEvent::Enter) {
        const QString text = starTip(watched);
        // The medal name comes from the shop: the tip's markup escapes it.
        if (!text.isEmpty())
            QToolTip::showText(QCursor::pos(), StudentsUi::toolTipHtml(text));
    } else if (star && event->type() == QEvent::Leave) {
        // An empty text tells QToolTip to hide the tip on display.
        QToolTip::showText(QCursor::pos(), QString());
    }
    // The event is only observed, not consumed, so the label still handles it.
    return QWidget::eventFilter(watched, event);
}
