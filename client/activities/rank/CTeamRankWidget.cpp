/*
 * Builds one rank window over the classroom: a mask, a centred panel with board, title and close
 * button, and a flower animation on top that ends after three seconds. The constructor makes the
 * common frame; one of the two creat functions then fills the board and sets title and kind. Both
 * ways out end in sigConfirm(), and its kind tells the receiver how to go on.
 */
#include "CTeamRankWidget.h"

#include "ActivitiesResources.h"
#include "CMaskWidget.h"
#include "CSmoothImageLabel.h"
#include "CTeamBoardWidget.h"
#include "CTeamItemWidget.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "OutsideClose.h"
#include "YavClientGlobal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// An empty theme entry means "not set", so the built-in colour is used.
QString themeColour(const QString& colour, const char* fallback)
{
    return colour.isEmpty() ? QString::fromLatin1(fallback) : colour;
}

} // namespace

// The window's parent is a mask created right here, not the classroom window, which serves as the
// mask's parent and as the model for size and position. Qt::Tool keeps it a top-level window
// despite having a parent.
CTeamRankWidget::CTeamRankWidget(QWidget* parent)
    : QWidget(new CMaskWidget(parent, 0), Qt::Tool | Qt::FramelessWindowHint)
{
    initActivitiesResources();
    YavClientGlobal::initIconFont();
    // The cast holds because the initializer above passed a CMaskWidget as parent.
    m_mask = static_cast<CMaskWidget*>(parentWidget());
    m_mask->installWidget(this);
    m_mask->setMaskColor(Qt::black, 1.0);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    // Without a parent the window takes the panel's own size.
    setFixedSize(parent ? parent->size() : QSize(892, 580));
    // Over the classroom window, wherever it lies on the screen.
    if (parent)
        move(parent->mapToGlobal(QPoint(0, 0)));

    const AppTheme& theme = CYqYavCore::instance()->appConfig.appTheme;
    auto* fill = new QHBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("mainWidget"));
    // The panel keeps 892x580 in the middle even when the classroom window is larger.
    panel->setFixedSize(892, 580);
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("QWidget#mainWidget{background:%1;border-radius:32px;}")
                             .arg(themeColour(theme.color1, "#2B2F45")));
    fill->addWidget(panel, 0, Qt::AlignCenter);

    m_board = new CTeamBoardWidget(panel);
    m_board->move(168, 99);
    // m_kind is read when the signal fires, as it is still empty here and is set later by a creat
    // function.
    connect(m_board, &CTeamBoardWidget::sigConfirm, this, [this] { emit sigConfirm(m_kind); });

    auto* title = new QLabel(panel);
    title->setGeometry(330, 76, 232, 47);
    title->setPixmap(QPixmap(QStringLiteral(":res1/images1/pkGroupRank/head.png")));
    m_titleLabel = new QLabel(title);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    // The coordinates are relative to the title picture, since the text label is its child.
    m_titleLabel->setGeometry(35, 0, 166, 36);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_titleLabel->font();
    font.setPixelSize(18);
    font.setWeight(QFont::Medium);
    m_titleLabel->setFont(font);
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel{color:#FFFFFF;background:transparent;}"));

    m_closeButton = new QPushButton(QString(QChar(0xE70F)), panel);
    m_closeButton->setObjectName(QStringLiteral("rankClose"));
    m_closeButton->setGeometry(822, 30, 40, 40);
    IconGlyph::apply(m_closeButton, 26);
    m_closeButton->setFlat(true);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setStyleSheet(QStringLiteral("QPushButton#rankClose{color:#FFFFFF;background:%1;border:none;"
                                                "border-radius:20px;}")
                                     .arg(themeColour(theme.color4, "rgba(255,255,255,40)")));
    // close() with WA_DeleteOnClose deletes later, from the event loop, so emitting afterwards is
    // still valid. The fixed "userGroup" makes CTeamRankManager go straight to the questionnaire
    // even from the group page, skipping the own-group page.
    connect(m_closeButton, &QPushButton::clicked, this, [this] {
        close();
        emit sigConfirm(QStringLiteral("userGroup"));
    });
    OutsideClose::pressButton(this, {m_closeButton});

    m_flowerLabel = new CSmoothImageLabel(this);
    m_flowerLabel->setGeometry(rect());
    // The label covers the whole window and is raised to the top, so without this it would swallow
    // the clicks meant for Continue and close.
    m_flowerLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_flowerLabel->setScaledContents(true);
    m_flower = new QMovie(CYqYavCore::instance()->getDataPath() + QStringLiteral("/apng/sanhua.apng"), "apng", this);
    m_flowerLabel->setMovie(m_flower);
    m_flower->start();
    // With this window as context the timer is dropped if the window goes first; the QPointers
    // cover a label or movie deleted on its own.
    QTimer::singleShot(3000, Qt::CoarseTimer, this, [this] {
        if (m_flower)
            m_flower->stop();
        if (m_flowerLabel)
            m_flowerLabel->hide();
    });
    m_flowerLabel->raise();
}

// Fills the board with one scrolling row per group, in the order of the list. A null or empty list
// leaves an empty area, but title and kind are still set.
void CTeamRankWidget::creatPKRankWidget(QList<pkGroupInfo>* groups)
{
    auto* scroll = new QScrollArea(m_board->contentWidget());
    scroll->setGeometry(m_board->contentWidget()->rect());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setContextMenuPolicy(Qt::NoContextMenu);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea{background:transparent;}"
        "QScrollBar:vertical{width:6px;background:transparent;margin:0;}"
        "QScrollBar::handle:vertical{background:#CCCCCC;border-radius:3px;min-height:20px;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}"));
    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("rowsWidget"));
    rows->setStyleSheet(QStringLiteral("QWidget#rowsWidget{background:transparent;}"));
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    if (groups) {
        for (const pkGroupInfo& group : *groups) {
            auto* row = new CTeamItemWidget(rows);
            row->setIconLabel(group.rankNo);
            // The tips line is written just for the own group, so without one it stays blank and
            // the board keeps no kind.
            if (group.isMine) {
                row->setMainWidget(true);
                m_board->setTipsLabelText(QStringLiteral("PKGroup"), group.rankNo);
            }
            row->setTeamLabel(teamrank::shortName(group.groupName, 8));
            row->setCoinNum(teamrank::countText(group.coinCount));
            row->setPraiseNum(teamrank::countText(group.praisedCount));
            layout->addWidget(row, 0, Qt::AlignHCenter);
        }
    }
    layout->addStretch();
    scroll->setWidget(rows);
    // Keeps the viewport from filling itself with the palette colour, so the board's white shows
    // behind the rows.
    scroll->viewport()->setAutoFillBackground(false);
    m_kind = QStringLiteral("PKGroup");
    m_titleLabel->setText(QStringLiteral("小组PK战绩"));
}

// Lays the members out as cards, three to a line. Call it once per window, because the content
// widget accepts a single layout.
void CTeamRankWidget::creatUserRankWidget(QList<userGroupInfo>* users)
{
    auto* layout = new QVBoxLayout(m_board->contentWidget());
    // The 20px side margins leave 500px, exactly three 160px cards and two 10px gaps; two lines of
    // cards take 54+25+54 = 133 of the 140px in height.
    layout->setContentsMargins(20, 40, 20, 40);
    layout->setSpacing(25);
    QHBoxLayout* row = nullptr;
    const bool student = CYqYavCore::instance()->isSelfStudent();
    // Null becomes an empty list, so the loop needs no check of its own.
    const QList<userGroupInfo> members = users ? *users : QList<userGroupInfo>();
    for (int i = 0; i < members.size(); ++i) {
        const userGroupInfo& member = members.at(i);
        // Indexes 0, 3 and 6 open a new line, so seven members give lines of 3, 3 and 1. The
        // stretch closes the line before, keeping its cards to the left.
        if (i % 3 == 0) {
            if (row)
                row->addStretch();
            row = new QHBoxLayout;
            row->setSpacing(10);
            layout->addLayout(row);
        }
        auto* card = new CUserItemWidget(m_board->contentWidget());
        // Only a student can find an own card; for other roles no card is highlighted and the tips
        // line stays blank.
        if (student && CYqYavCore::instance()->isSelf(member.userId)) {
            card->setMainWidget(true);
            m_board->setTipsLabelText(QStringLiteral("userGroup"), member.selfRankNo);
        }
        card->setNameLabel(teamrank::shortName(member.userName, 5));
        card->setHeadImage(member.userAvatar);
        card->setCoinNum(teamrank::countText(member.coinCount));
        card->setPraiseNum(teamrank::countText(member.praisedCount));
        row->addWidget(card);
    }
    // The loop closes a line when the next one starts, so the last line is closed here.
    if (row)
        row->addStretch();
    layout->addStretch();
    m_kind = QStringLiteral("userGroup");
    m_titleLabel->setText(QStringLiteral("本组战绩"));
}
