/*
 * Builds the complete result page in the constructor from one PkResultInfo. The outcome is
 * computed once and then selects the crowns or rings, the centre picture and the place of the
 * flowers. The two side widgets must exist before the flowers and the 1 V 1 crowns, whose
 * positions are derived from them. The helpers in pkui create the styled labels and head discs for
 * the side widgets, the member rows and the page itself.
 */
#include "CPkResultWidget.h"

#include "ActivitiesResources.h"
#include "CLabelHead.h"
#include "CRequestGuard.h"
#include "CYqNetworkRequest.h"

#include <QDebug>
#include <QFontMetrics>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace pkui {

QString sideColor(bool isLeft)
{
    return isLeft ? QStringLiteral("#1D91FC") : QStringLiteral("#B83DFF");
}

QLabel* pictureLabel(const QString& path, const QRect& geometry, QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setStyleSheet(QStringLiteral("QLabel#%1{border-image:url(%2);background:transparent;}").arg(name, path));
    return label;
}

QLabel* textLabel(const QString& text, int pixelSize, int weight, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // The default format detects rich text by itself, so a name containing tags would be rendered
    // as markup; here it appears as typed.
    label->setTextFormat(Qt::PlainText); // members' and groups' names
    label->setText(text);
    // Size and weight are set on the label's font and not in its style sheet, so elided, which
    // measures with label->font(), uses the size that is drawn.
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    // Qt's weights run 0 to 99; CSS 500 and 600 are medium and demi-bold.
    font.setWeight(weight >= 600 ? QFont::DemiBold : weight >= 500 ? QFont::Medium : QFont::Normal);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("QLabel{color:white;background:transparent;}"));
    return label;
}

QWidget* headDisc(const QString& url, const QRect& geometry, int alpha, QWidget* parent)
{
    auto* disc = new QWidget(parent);
    disc->setObjectName(QStringLiteral("headDisc"));
    disc->setGeometry(geometry);
    disc->setAttribute(Qt::WA_StyledBackground);
    // Half the width as radius makes a circle only if the geometry is square.
    disc->setStyleSheet(QStringLiteral("QWidget#headDisc{background:rgba(0,0,0,%1);border-radius:%2px;}")
                            .arg(alpha)
                            .arg(geometry.width() / 2));
    auto* head = new CLabelHead(disc);
    head->setGeometry(0, 0, geometry.width(), geometry.height());
    // Without a network instance no picture is requested, and the head label stays as constructed.
    if (CYqNetworkRequest* network = CYqNetworkRequest::instance())
        network->getHeadPicture(url, head);
    return disc;
}

QString elided(const QLabel* label, const QString& text, int width)
{
    return QFontMetrics(label->font()).elidedText(text, Qt::ElideRight, width);
}

} // namespace pkui

using namespace pkui;

namespace {

// The coin and praise pictures with their numbers, side by side, from (x, y).
void countRow(QWidget* parent, const QString& picture, int x, int y, const QString& number, int numberWidth)
{
    // The number begins 24 px after x: 20 px of picture and a gap of 4.
    pictureLabel(picture, QRect(x, y, 20, 20), parent);
    QLabel* count = textLabel(number, 12, 400, parent);
    count->setGeometry(x + 24, y, numberWidth, 20);
    count->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

const QString kCoin = QStringLiteral(":res1/images1/pk/coin.png");
const QString kPraise = QStringLiteral(":res1/images1/pk/praise.png");

} // namespace

CPkResultWidget::CPkResultWidget(int width, int height, bool showClose, const PkResultInfo& info, QWidget* parent)
    : QWidget(parent)
{
    initActivitiesResources();
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(width, height);
    pictureLabel(QStringLiteral(":res1/images1/pk/pkresultbg.png"), rect(), this);

    m_resultPanel = new QWidget(this);
    m_resultPanel->setObjectName(QStringLiteral("resultWidget"));
    m_resultPanel->setFixedSize(730, 442);
    // Centres the panel: on a page of 1366 x 768 it stands at (318, 163). The positions below are
    // relative to the panel, not to the page.
    m_resultPanel->move((width - 730) / 2, (height - 442) / 2);
    pictureLabel(QStringLiteral(":res1/images1/pk/pkresultlist.png"), m_resultPanel->rect(), m_resultPanel);
    const int centre = 730 / 2;

    if (info.endTime < info.startTime)
        qWarning() << "pk: the result ends before it begins" << info.startTime << info.endTime;
    // An end before the start is logged above and shown as a duration of 0, so the subtraction
    // never runs in the wrong order.
    const qint64 duration = info.endTime < info.startTime ? 0 : qint64(info.endTime - info.startTime);
    m_duration = textLabel(QStringLiteral("时长: %1").arg(pkDurationText(duration)), 16, 500, m_resultPanel);
    m_duration->setGeometry(QRect(QPoint(centre - 75, 70), QPoint(centre + 74, 91)));
    m_duration->setAlignment(Qt::AlignCenter);
    m_duration->setStyleSheet(QStringLiteral("QLabel{color:#D6812D;background:transparent;}"));

    // Evaluated once, so that all parts of the page show the same outcome.
    const PkResultCompare compare = getPkResultCompare(info);
    if (info.isTeamPk)
        create2V2Widget(compare, info);
    else
        create1V1Widget(compare, info);

    m_centre = pictureLabel(compare == PK_DRAW ? QStringLiteral(":res1/images1/pk/pkdraw.png")
                                               : QStringLiteral(":res1/images1/pk/pkvs.png"),
                            QRect(centre - 85, 208, 170, 70), m_resultPanel);

    // The flowers lie over the panel's content, so the label lets mouse events through to what is
    // beneath it.
    m_flowerLabel = new QLabel(m_resultPanel);
    m_flowerLabel->setFixedSize(468, 546);
    m_flowerLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_flowerLabel->setScaledContents(true);
    m_flower = new QMovie(QStringLiteral(":res1/images1/pk/flower.apng"), "apng", this);
    m_flowerLabel->setMovie(m_flower);
    // A draw has no winning side, so the flowers are centred on the middle picture.
    const QWidget* winner = compare == PK_LEFT_WIN ? m_left : compare == PK_RIGHT_WIN ? m_right : m_centre;
    // Puts the label's centre on the winner's centre. A 1 V 1 left side at (90, 130), 200 x 292,
    // gives (-44, 3); the panel clips what reaches past its edges, as the label is taller than the
    // panel.
    m_flowerLabel->move(winner->x() + winner->width() / 2 - 468 / 2, winner->y() + winner->height() / 2 - 546 / 2);
    // With this as context the call is dropped if the page is destroyed within the second. An
    // unreadable movie only logs a warning and the page stays usable.
    QTimer::singleShot(1000, this, [this] {
        if (m_flower->isValid())
            m_flower->start();
        else
            qWarning() << "pk: the flower movie cannot be read";
    });

    if (!info.isTeamPk) {
        const auto crownOf = [compare](bool left) {
            if (compare == PK_DRAW)
                return QStringLiteral(":res1/images1/pk/crowndraw.png");
            // For PK_RIGHT_WIN the left side compares false with true and loses, while the right
            // side compares false with false and wins.
            const bool won = (compare == PK_LEFT_WIN) == left;
            return won ? QStringLiteral(":res1/images1/pk/crownwinpeople.png")
                       : QStringLiteral(":res1/images1/pk/crowncomeon.png");
        };
        // The crowns are children of the panel and not of the sides, so they can stand 17 px above
        // a side without being clipped by it.
        m_leftCrown = pictureLabel(crownOf(true), QRect(m_left->x() + 55, m_left->y() - 17, 70, 56), m_resultPanel);
        m_rightCrown = pictureLabel(crownOf(false), QRect(m_right->x() + 55, m_right->y() - 17, 70, 56), m_resultPanel);
    }

    // Without showClose, m_close stays null, and so does the result of closeButton().
    if (showClose) {
        m_close = new QPushButton(this);
        m_close->setObjectName(QStringLiteral("pkResultClose"));
        m_close->setGeometry(width - 16 - 40, 16, 40, 40);
        m_close->setFocusPolicy(Qt::NoFocus);
        m_close->setCursor(Qt::PointingHandCursor);
        m_close->setStyleSheet(QStringLiteral(
            "QPushButton#pkResultClose{border:none;border-image:url(:res/images/screenshot/close.png);}"));
        new CRequestGuard({m_close}, this);
        connect(m_close, &QPushButton::clicked, this, &CPkResultWidget::sigWidgetClosedClicked);
    }
    // The crowns were created after the flowers and would cover them; raising the label puts it on
    // top of everything in the panel.
    m_flowerLabel->raise();
}

// Needs m_resultPanel and sets m_left and m_right. The ring is golden for any side that has not
// lost, so a draw gives two golden rings. The sides are centred at 190 and 540, each 190 px from
// its edge of the 730 px panel.
void CPkResultWidget::create1V1Widget(PkResultCompare compare, const PkResultInfo& info)
{
    m_left = new C1V1WidgetGroup(true, compare != PK_RIGHT_WIN, info.leftMembers, m_resultPanel);
    m_left->move(190 - m_left->width() / 2, 130);
    m_right = new C1V1WidgetGroup(false, compare != PK_LEFT_WIN, info.rightMembers, m_resultPanel);
    m_right->move(540 - m_right->width() / 2, 130);
}

// The team counterpart of create1V1Widget: here the crown sits inside each group's header, so it
// is chosen before the groups are built. Both start with the draw crown, which remains unless one
// side won. The centres 160 and 570 lie equally far from the panel's edges.
void CPkResultWidget::create2V2Widget(PkResultCompare compare, const PkResultInfo& info)
{
    QString leftCrown = QStringLiteral(":res1/images1/pk/crowndraw.png");
    QString rightCrown = leftCrown;
    if (compare == PK_LEFT_WIN) {
        leftCrown = QStringLiteral(":res1/images1/pk/crownwingroup.png");
        rightCrown = QStringLiteral(":res1/images1/pk/crowncomeon.png");
    } else if (compare == PK_RIGHT_WIN) {
        leftCrown = QStringLiteral(":res1/images1/pk/crowncomeon.png");
        rightCrown = QStringLiteral(":res1/images1/pk/crownwingroup.png");
    }
    m_left = new C2V2WidgetGroup(true, leftCrown, info.leftGroupName, info.leftMembers, m_resultPanel);
    m_left->move(160 - m_left->width() / 2, 115);
    m_right = new C2V2WidgetGroup(false, rightCrown, info.rightGroupName, info.rightMembers, m_resultPanel);
    m_right->move(570 - m_right->width() / 2, 115);
}

C1V1WidgetGroup::C1V1WidgetGroup(bool isLeft, bool golden, const QList<PkPeopleInfo>& members, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(200, 292);
    // value(0) gives a default-constructed member for an empty list, so the side is still drawn;
    // its counts are then left blank rather than shown as numbers.
    const PkPeopleInfo member = members.value(0);
    const bool empty = members.isEmpty();
    pictureLabel(QStringLiteral(":res1/images1/pk/1v1head.png"), QRect(0, 0, 200, 192), this);
    pictureLabel(golden ? QStringLiteral(":res1/images1/pk/circlegolden.png")
                                       : QStringLiteral(":res1/images1/pk/circlesilvery.png"),
                                QRect(48, 22, 104, 104), this, QStringLiteral("headCircleWidget"));
    // The disc sits 9 px inside the 104 px ring on each side, which leaves 86 px.
    headDisc(member.headUrl, QRect(48 + 9, 22 + 9, 86, 86), 255, this);
    QLabel* name = textLabel(QString(), 20, 600, this);
    name->setGeometry(0, 192 - 40, 200, 40);
    name->setAlignment(Qt::AlignCenter);
    name->setObjectName(QStringLiteral("memberName"));
    // The text is set last, because eliding needs the font that textLabel gave the label.
    name->setText(elided(name, member.name, 125));

    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("countBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setGeometry(50, 202, 100, 80);
    box->setStyleSheet(QStringLiteral("QWidget#countBox{background:%1;border-radius:2px;}").arg(sideColor(isLeft)));
    countRow(box, kCoin, 25, 14, empty ? QString() : QString::number(member.coin), 50);
    countRow(box, kPraise, 25, 44, empty ? QString() : QString::number(member.praise), 50);
}

C2V2WidgetItem::C2V2WidgetItem(const PkPeopleInfo& member, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(224, 70);
    setObjectName(QStringLiteral("memberRow"));
    // A QWidget subclass without its own paintEvent needs this attribute for its style sheet
    // background to be painted.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#memberRow{background:rgba(255,255,255,0.2);border-radius:10px;}"));
    headDisc(member.headUrl, QRect(12, 10, 50, 50), 128, this);
    QLabel* name = textLabel(QString(), 14, 400, this);
    name->setObjectName(QStringLiteral("memberName"));
    name->setGeometry(74, 10, 130, 20);
    name->setText(elided(name, member.name, 130));
    countRow(this, kCoin, 74, 40, QString::number(member.coin), 40);
    countRow(this, kPraise, 144, 40, QString::number(member.praise), 50);
}

C2V2WidgetGroup::C2V2WidgetGroup(bool isLeft, const QString& crownPicture, const QString& groupName,
                                 const QList<PkPeopleInfo>& members, QWidget* parent)
    : QWidget(parent)
{
    // Header and rows are stacked with gaps of 6: the header of 76 and three rows of 70 take 304
    // of the 310 px.
    setFixedSize(224, 310);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("groupHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setFixedSize(224, 76);
    header->setStyleSheet(
        QStringLiteral("QWidget#groupHeader{background:%1;border-radius:8px;}").arg(sideColor(isLeft)));
    // An empty path leaves the header without a crown; the name keeps its place.
    if (!crownPicture.isEmpty())
        pictureLabel(crownPicture, QRect(0, 3, 70, 56), header);
    QLabel* name = textLabel(QString(), 20, 400, header);
    name->setObjectName(QStringLiteral("groupName"));
    name->setGeometry(75, 8, 140, 28);
    name->setText(elided(name, groupName, 135));
    // An empty team shows 0 for both sums, unlike the 1 V 1 side, which leaves them blank.
    int coins = 0;
    int praises = 0;
    for (const PkPeopleInfo& member : members) {
        coins += member.coin;
        praises += member.praise;
    }
    countRow(header, kCoin, 75, 44, QString::number(coins), 46);
    countRow(header, kPraise, 150, 44, QString::number(praises), 46);
    column->addWidget(header);
    for (const PkPeopleInfo& member : members)
        column->addWidget(new C2V2WidgetItem(member, this));
    // Takes up the spare height, so a short team stays directly below its header.
    column->addStretch();
}
