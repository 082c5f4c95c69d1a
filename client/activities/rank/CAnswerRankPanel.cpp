/*
 * Shows a ranking as a scrolling list with a fold tab, and removes itself after a configured time.
 * setPkRankPanel rebuilds the contents from the record and restarts the timer, so it can be called
 * again on the same panel. The widget keeps a fixed size whatever it shows;
 * takeClicksOnlyWhereDrawn cuts its mask to the visible children after each build and each fold.
 */
#include "CAnswerRankPanel.h"

#include "CAnswerRankListItem.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "SocketEventRecords.h"
#include "YqTrackAgent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>

namespace {

constexpr qint64 kMaxRankSeconds = 3600;
const QChar kGlyphShown(0xE6EE);
const QChar kGlyphFolded(0xE6F0);

} // namespace

CAnswerRankPanel::CAnswerRankPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AnswerRankPanel"));
    // In this mode the panel is a window of its own instead of a child of its parent, so positions
    // given to move() are global.
    if (CYqYavCore::instance()->isUseCefSelfRendering()) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    }
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(290, 480);
    m_closeTimer = new QTimer(this);
    m_closeTimer->setSingleShot(true);
    connect(m_closeTimer, &QTimer::timeout, this, &CAnswerRankPanel::onCloseTimerTimeout);
}

int CAnswerRankPanel::closeDelayMs(qint64 seconds)
{
    // Clamping comes before the multiplication, so the result fits an int: 5400 s gives 3,600,000
    // ms. A negative time gives 0, which lets the timer fire as soon as the event loop runs.
    return int(qBound<qint64>(0, seconds, kMaxRankSeconds) * 1000);
}

void CAnswerRankPanel::setPkRankPanel(const AnswerRankInfo& info)
{
    // Stops a countdown from an earlier ranking, so that it cannot end the new one early.
    m_closeTimer->stop();
    // Four groups keep the 276 px list and five switch to 480 px. Each row takes 49 px with its
    // gap, and whatever does not fit scrolls.
    m_expanded = info.rankGroups.size() > 4;
    // A widget accepts a new layout only once the old one is gone. Deleting a layout leaves its
    // widgets alive, so the direct children are deleted separately; the timer is not a widget and
    // survives. The member pointers to the old children are invalid until reassigned below.
    delete layout();
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_detailWidget = new QWidget(this);
    m_detailWidget->setObjectName(QStringLiteral("answer_rank_detail"));
    m_detailWidget->setAttribute(Qt::WA_StyledBackground);
    m_detailWidget->setFixedSize(260, m_expanded ? 480 : 276);
    m_detailWidget->setStyleSheet(QStringLiteral(
        "QWidget#answer_rank_detail{background:rgba(0,0,0,0.9);border-top-right-radius:16px;"
        "border-bottom-right-radius:16px;}"
        "QScrollArea,QWidget#answer_rank_list,QWidget#answer_rank_viewport{background:transparent;border:none;}"
        "QScrollBar:vertical{width:4px;background:transparent;}"
        "QScrollBar::handle:vertical{background:%1;border-radius:2px;min-height:20px;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}")
                                      .arg(QStringLiteral("#666666")));
    auto* detailLayout = new QVBoxLayout(m_detailWidget);
    detailLayout->setContentsMargins(0, 16, 0, 16);
    m_scrollArea = new QScrollArea(m_detailWidget);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    auto* viewport = new QWidget;
    viewport->setObjectName(QStringLiteral("answer_rank_viewport"));
    auto* viewportLayout = new QVBoxLayout(viewport);
    viewportLayout->setContentsMargins(0, 0, 0, 0);
    viewportLayout->setSpacing(0);
    auto* title = new QLabel(QStringLiteral("本轮互动排行情况"), viewport);
    title->setStyleSheet(QStringLiteral("QLabel{color:#FFFFFF;font-size:18px;background:transparent;}"));
    viewportLayout->addWidget(title, 0, Qt::AlignHCenter | Qt::AlignTop);
    viewportLayout->addSpacing(18);
    m_listWidget = new QWidget(viewport);
    m_listWidget->setObjectName(QStringLiteral("answer_rank_list"));
    m_listWidget->setFixedWidth(248);
    m_listLayout = new QVBoxLayout(m_listWidget);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    m_listLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    for (int i = 0; i < info.rankGroups.size(); ++i) {
        const GroupAnswerRankInfo& group = info.rankGroups.at(i);
        auto* row = new CAnswerRankListItem(m_listWidget, group.isMyGroup);
        // Colours are picked from the one-based position, not from rankNo, so groups that share a
        // place still differ in colour.
        row->updateGroupInfo(group, i + 1);
        m_listLayout->addWidget(row);
        m_listLayout->addSpacing(9);
    }
    viewportLayout->addWidget(m_listWidget, 0, Qt::AlignHCenter | Qt::AlignTop);
    viewportLayout->addStretch();
    m_scrollArea->setWidget(viewport);
    detailLayout->addWidget(m_scrollArea);
    outer->addWidget(m_detailWidget, 0, Qt::AlignVCenter);

    m_foldButton = new QPushButton(QString(kGlyphShown), this);
    m_foldButton->setObjectName(QStringLiteral("answer_rank_fold"));
    m_foldButton->setFlat(true);
    m_foldButton->setFixedSize(30, 90);
    IconGlyph::apply(m_foldButton, 15);
    m_foldButton->setCursor(Qt::PointingHandCursor);
    // Holds the fold state that onFoldClicked reads; a rebuilt panel always starts unfolded.
    m_foldButton->setProperty("show_panel", true);
    m_foldButton->setStyleSheet(QStringLiteral("QPushButton{background:rgba(0,0,0,0.9);color:#FFFFFF;border:none;"
                                               "border-top-right-radius:16px;border-bottom-right-radius:16px;}"));
    connect(m_foldButton, &QPushButton::clicked, this, &CAnswerRankPanel::onFoldClicked);
    outer->addWidget(m_foldButton, 0, Qt::AlignVCenter);
    outer->addStretch();
    takeClicksOnlyWhereDrawn();

    // The countdown starts when the contents are built, and folding does not pause or restart it.
    m_closeTimer->start(closeDelayMs(CYqYavCore::instance()->appConfig.serverAppConfig.groupsAswRankTime));
}

void CAnswerRankPanel::onFoldClicked()
{
    // The state before the click. The tracking event reports the state after it, so folding an
    // open list sends "false".
    const bool shown = m_foldButton->property("show_panel").toBool();
    if (YqTrackAgent* agent = YqTrackAgent::instance())
        agent->onEventTriger4NormalType(QStringLiteral("stu_zbj_blph_sq"),
                                        {{QStringLiteral("show_panel"), shown ? QStringLiteral("false") : QStringLiteral("true")}},
                                        QStringLiteral("0090"));
    m_foldButton->setProperty("show_panel", !shown);
    // A hidden widget takes no room in the layout, so the tab moves to the panel's left edge when
    // the list is folded.
    m_detailWidget->setVisible(!shown);
    m_foldButton->setText(QString(shown ? kGlyphFolded : kGlyphShown));
    takeClicksOnlyWhereDrawn();
}

void CAnswerRankPanel::takeClicksOnlyWhereDrawn()
{
    // Layout changes are normally applied later through the event loop. Activating now gives the
    // children their final geometry before the mask is taken from it.
    if (layout())
        layout()->activate();
    // childrenRegion() leaves out hidden children, so a folded panel keeps only its tab. The mask
    // limits painting as well as clicks.
    setMask(childrenRegion());
}

void CAnswerRankPanel::onCloseTimerTimeout()
{
    // As a public slot this can also be called before the timeout, so a pending countdown is
    // stopped.
    m_closeTimer->stop();
    deleteLater();
}
