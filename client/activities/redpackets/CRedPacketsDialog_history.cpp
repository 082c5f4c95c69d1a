// The history tab of the red-packet dialog.
#include "CRedPacketsDialog.h"

#include "CRequestGuard.h"
#include "CScrollWidget.h"
#include "CSocketControl.h"
#include "CTipsWidget.h"
#include "RedPacketsHistoryWidgets.h"

#include <QButtonGroup>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The zero-height add-line and sub-line rules remove the arrow buttons at both ends of the bar,
// and the 20px minimum keeps the handle large enough to grab however long the list grows.
const char kScrollStyle[] = "QScrollBar:vertical{width:3px;background:transparent;margin:0;}"
                            "QScrollBar::handle:vertical{background:rgba(255,255,255,0.15);border-radius:1px;min-height:20px;}"
                            "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}";

// Draws a separator as a plain widget, one pixel thick in the direction the caller picks. The
// parent owns it, so callers may ignore the returned pointer.
QWidget* line(QWidget* parent, const QRect& geometry)
{
    auto* w = new QWidget(parent);
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(QStringLiteral("background-color:rgba(255,255,255,0.1);"));
    w->setGeometry(geometry);
    return w;
}

// A picture and a line of text centred on a pane.
QWidget* emptyState(QWidget* parent, const QRect& geometry, const QString& text, const char* name)
{
    auto* pane = new QWidget(parent);
    pane->setObjectName(QLatin1String(name));
    pane->setGeometry(geometry);
    auto* column = new QVBoxLayout(pane);
    // This stretch and the matching one after the label share the spare height equally, which
    // centres the picture and text vertically.
    column->addStretch();
    auto* picture = new QLabel(pane);
    picture->setPixmap(QPixmap(QStringLiteral(":res/images/message/nodata.png")));
    picture->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);
    auto* label = new QLabel(text, pane);
    label->setObjectName(QStringLiteral("emptyText"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel{color:rgba(255,255,255,0.8);font-size:12px;}"));
    column->addWidget(label);
    column->addStretch();
    // Panes start hidden; the code that handles an answer decides whether the pane or the real
    // content is shown.
    pane->hide();
    return pane;
}

// Rows go into the list's contentWidget and are placed with move(), not by a layout. Whoever fills
// the list must therefore set the height of contentWidget as well, or the scroll range will not
// match the rows.
CScrollWidget* scrollList(QWidget* parent, const QRect& geometry)
{
    auto* list = new CScrollWidget(parent);
    list->setGeometry(geometry);
    list->scrollArea->verticalScrollBar()->setStyleSheet(QString::fromLatin1(kScrollStyle));
    list->scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

} // namespace

void CRedPacketsDialog::onBtSwitchSendClicked()
{
    showPromptsWidget(false);
    m_sendTab->setChecked(true);
    m_historyTab->setChecked(false);
    m_sendPage->show();
    // The history page is built on the first visit to its tab, so it may still be null here. It is
    // only hidden, which keeps its buttons and rows for reuse.
    if (m_historyPage)
        m_historyPage->hide();
}

// Builds the page once but asks for the packet list again on each visit, so packets sent in
// between can appear. The loading cover goes up before the request because in test mode ask()
// plays the simulated answer instead.
void CRedPacketsDialog::onBtSwitchHistoryClicked()
{
    showPromptsWidget(false);
    m_historyTab->setChecked(true);
    m_sendTab->setChecked(false);
    m_sendPage->hide();
    if (!m_historyPage)
        createHistoryWidget();
    m_historyPage->show();
    m_loading->show();
    m_loading->raise();
    ask(
        SE_RED_PACKET_LIST_ACK, [] { CSocketControl::instance()->red_packet_list(); },
        [this] {
            // The list lives on this lambda's stack, so the pointer handed to handleAnswer is
            // valid only during that call.
            QList<RedPacketsInfo> list;
            for (int i = 0; i < 5; ++i)
                list.append({1, 1603104204999LL, QStringLiteral("RANDOM")});
            handleAnswer(SE_RED_PACKET_LIST_ACK, QStringLiteral("error"), 0, &list);
        });
}

// Builds all the history widgets at fixed coordinates and leaves the content panes hidden until
// answers arrive. It must run only once per dialog, since a second run would overwrite the member
// pointers; onBtSwitchHistoryClicked ensures this by testing m_historyPage.
void CRedPacketsDialog::createHistoryWidget()
{
    m_historyPage = new QWidget(mainWidget);
    m_historyPage->setObjectName(QStringLiteral("historyPage"));
    m_historyPage->setGeometry(0, 105, mainWidget->width(), mainWidget->height() - 105);
    const QRect whole(0, 0, m_historyPage->width(), m_historyPage->height());
    // The right pane starts at 88: the packet list takes x 0 to 86 and the vertical separator
    // takes x 87.
    const QRect right(88, 0, m_historyPage->width() - 88, m_historyPage->height());

    // This pane covers the whole page and is a sibling of m_leftContent, so with no packets at all
    // it replaces both columns.
    m_leftEmpty = emptyState(m_historyPage, whole, tr("暂无红包记录"), "leftEmpty");
    m_leftContent = new QWidget(m_historyPage);
    m_leftContent->setObjectName(QStringLiteral("leftContent"));
    m_leftContent->setGeometry(whole);
    line(m_leftContent, QRect(0, 5, whole.width(), 1));
    m_leftList = scrollList(m_leftContent, QRect(0, 6, 87, whole.height() - 6));
    line(m_leftContent, QRect(87, 6, 1, whole.height() - 6));
    m_leftContent->hide();

    // As a child of m_leftContent this pane fills only the right side, leaving the packet list
    // visible, and disappears together with the left content. It shares its rectangle with
    // m_rightContent, and the two are swapped in createHistoryRightUserInfo.
    m_rightEmpty = emptyState(m_leftContent, right, tr("暂无领取记录"), "rightEmpty");
    m_rightContent = new QWidget(m_leftContent);
    m_rightContent->setObjectName(QStringLiteral("rightContent"));
    m_rightContent->setGeometry(right);
    m_grabCountLabel = new QLabel(m_rightContent);
    m_grabCountLabel->setObjectName(QStringLiteral("grabCountLabel"));
    m_grabCountLabel->setGeometry(30, 10, 140, 16);
    m_grabAmountLabel = new QLabel(m_rightContent);
    m_grabAmountLabel->setObjectName(QStringLiteral("grabAmountLabel"));
    m_grabAmountLabel->setGeometry(180, 10, 200, 16);
    auto* header = new QWidget(m_rightContent);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("QWidget{background-color:rgba(0,0,0,0.2);}"
                                         "QLabel{background:transparent;color:rgba(255,255,255,0.5);font-size:12px;}"));
    header->setGeometry(30, 36, 332, 28);
    // QT_TR_NOOP only marks the titles for translation; the tr() call in the loop looks them up at
    // run time. The numbers are the x offsets of the columns within the header.
    const QPair<const char*, int> titles[] = {{QT_TR_NOOP("学生姓名"), 10}, {QT_TR_NOOP("领取时间"), 142}, {QT_TR_NOOP("领取数量"), 254}};
    for (const auto& title : titles) {
        auto* label = new QLabel(tr(title.first), header);
        label->setAlignment(Qt::AlignCenter);
        // The offset also selects the width: the name column, at 10, gets 90 pixels and the other
        // two get 50.
        label->setGeometry(title.second, 0, title.second == 10 ? 90 : 50, 28);
    }
    m_resultList = scrollList(m_rightContent, QRect(30, 64, 332, 190));
    m_pagingBar = new QWidget(m_rightContent);
    m_pagingBar->setObjectName(QStringLiteral("pagingBar"));
    m_pagingBar->setGeometry(30, 264, 332, 20);
    const QString pageButtonStyle = QStringLiteral("QPushButton{border:none;background:transparent;color:white;font-size:13px;}"
                                                   "QPushButton:disabled{color:rgba(255,255,255,0.3);}");
    m_nextPage = new QPushButton(QStringLiteral(">"), m_pagingBar);
    m_nextPage->setObjectName(QStringLiteral("nextPage"));
    // The paging bar is laid out from its right edge, 332: next covers 314 to 332, previous 292 to
    // 310, and the page label ends at 288, leaving gaps of 4 pixels.
    m_nextPage->setGeometry(332 - 18, 2, 18, 16);
    m_prePage = new QPushButton(QStringLiteral("<"), m_pagingBar);
    m_prePage->setObjectName(QStringLiteral("prePage"));
    m_prePage->setGeometry(332 - 40, 2, 18, 16);
    for (QPushButton* b : {m_nextPage, m_prePage}) {
        b->setStyleSheet(pageButtonStyle);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        // Both buttons stay off until a page has arrived and its number shows which directions
        // exist.
        b->setEnabled(false);
    }
    m_pageLabel = new QLabel(tr("%1/%2页").arg(1).arg(1), m_pagingBar);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pageLabel->setStyleSheet(QStringLiteral("QLabel{color:rgba(255,255,255,0.5);font-size:11px;}"));
    m_pageLabel->setGeometry(332 - 150, 0, 106, 20);
    m_rightContent->hide();
    // One page of the history asked for at a time, whichever packet or page button.
    m_historyGuard = new CRequestGuard({m_prePage, m_nextPage}, this);
    connect(m_nextPage, &QPushButton::clicked, this, &CRedPacketsDialog::onBtNextPageClicked);
    connect(m_prePage, &QPushButton::clicked, this, &CRedPacketsDialog::onBtPrePageClicked);

    // Created after the content panes and raised on each request, so it lies above them. While
    // visible it also takes the mouse clicks aimed at the widgets beneath it.
    m_loading = new QWidget(m_historyPage);
    m_loading->setObjectName(QStringLiteral("loading"));
    m_loading->setAttribute(Qt::WA_StyledBackground);
    // The #loading selector limits the grey tint to the cover itself; a bare QWidget rule would
    // tint the spinner label too.
    m_loading->setStyleSheet(QStringLiteral("QWidget#loading{background-color:rgba(128,128,128,0.1);}"));
    m_loading->setGeometry(whole);
    auto* spinner = new QLabel(m_loading);
    // QLabel::setMovie does not take ownership, so the spinner is made the movie's parent to have
    // it freed with the label.
    auto* movie = new QMovie(QStringLiteral(":/res/gif/redpackets/wait.gif"), QByteArray(), spinner);
    movie->setScaledSize(QSize(40, 40));
    spinner->setMovie(movie);
    spinner->setGeometry((whole.width() - 40) / 2, (whole.height() - 40) / 2, 40, 40);
    movie->start();
    m_loading->hide();

    // The group keeps one packet button checked at a time and reports clicks on all of them
    // through one slot, so buttons added later need no connection of their own.
    m_leftGroup = new QButtonGroup(this);
    m_leftGroup->setExclusive(true);
    connect(m_leftGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &CRedPacketsDialog::onHistoryLeftButtonClicked);
}

// Shows the packets of `list` in the left column and opens the first one. Button i always stands
// for entry i: existing buttons are refilled, missing ones are created and surplus ones hidden.
// After 5 packets, a list of 3 refills buttons 0 to 2 and hides 3 and 4. `list` must not be null.
void CRedPacketsDialog::createHistoryLeftMenuBt(QList<RedPacketsInfo>* list)
{
    // Without the page there are no widgets to fill, so the list is dropped; opening the history
    // tab asks for it again.
    if (!m_historyPage)
        return;
    if (list->isEmpty()) {
        m_leftEmpty->show();
        m_leftContent->hide();
        return;
    }
    m_leftEmpty->hide();
    m_leftContent->show();
    for (int i = 0; i < list->size(); ++i) {
        if (i >= m_leftButtons.size()) {
            auto* button = new CHistoryLeftButton(m_leftList->contentWidget);
            // The position depends only on the index (10, 44, 78 and so on), so a reused button
            // never has to be moved.
            button->move(15, 10 + 34 * i);
            m_leftGroup->addButton(button);
            // Packet buttons join the guard that already holds the two paging buttons, because a
            // click on any of them asks for a page.
            m_historyGuard->addButton(button);
            m_leftButtons.append(button);
        }
        m_leftButtons.at(i)->updateRedPacketsInfo(list->at(i));
        // Needed for both cases: a child added to a visible parent stays hidden until shown, and a
        // reused button may have been hidden by a shorter list.
        m_leftButtons.at(i)->show();
    }
    for (int i = list->size(); i < m_leftButtons.size(); ++i)
        m_leftButtons.at(i)->hide();
    // Counts the entries of the list, not the buttons kept, so hidden buttons add no empty scroll
    // space. Five packets give 180 pixels.
    m_leftList->contentWidget->setFixedHeight(34 * list->size() + 10);
    m_leftList->show();
    if (!m_leftButtons.isEmpty()) {
        // setChecked does not emit the group's buttonClicked, so the slot is called by hand to
        // load the first packet's results.
        m_leftButtons.first()->setChecked(true);
        onHistoryLeftButtonClicked(m_leftButtons.first());
    }
}

// Asks for one page of the packet in m_chosenSeq, which must be set beforehand. `firstOfPacket`
// affects only the totals of the simulated answer; the real request carries just the packet number
// and the page.
void CRedPacketsDialog::requestPage(int page, bool firstOfPacket)
{
    // The lambda captures a copy of the number, so the request keeps the packet chosen at this
    // moment even if m_chosenSeq changes.
    const qint64 seq = m_chosenSeq;
    m_loading->show();
    m_loading->raise();
    ask(
        SE_RED_PACKET_RESULT_PAGE_ACK, [seq, page] { CSocketControl::instance()->red_packet_info(seq, page); },
        [this, page, firstOfPacket] {
            RedPacketResultsPage simulated;
            const int totals = firstOfPacket ? 1000 : 0;
            simulated.grabStuCount = simulated.awardStuCount = totals;
            simulated.grabCoinAmount = simulated.awardCoinAmount = totals;
            simulated.pageNum = page;
            // Three pages are enough to show the paging bar and to reach a first, a middle and a
            // last page in test mode.
            simulated.totalPage = 3;
            for (int i = 0; i < 3; ++i)
                simulated.redPacketResults.append({true, 2, 1603104204999LL, QStringLiteral("dfadfadf")});
            handleAnswer(SE_RED_PACKET_RESULT_PAGE_ACK, QStringLiteral("error"), 0, &simulated);
        });
}

void CRedPacketsDialog::onHistoryLeftButtonClicked(QAbstractButton* button)
{
    // A null button also fails the cast, so the property is read only from a real push button.
    if (!qobject_cast<QPushButton*>(button))
        return;
    // The whole 64-bit number: a cut one would ask for another packet.
    m_chosenSeq = button->property("red_packets_seq").toLongLong();
    // Hides the rows and totals of the previously chosen packet so they are not seen under the new
    // selection while its page loads.
    m_rightContent->hide();
    requestPage(1, true);
}

void CRedPacketsDialog::onBtNextPageClicked()
{
    // m_currentPage is not advanced here; createHistoryRightUserInfo sets it from the answer. On
    // page 2 of 3 this asks for 3, and on the last page it asks for that page again.
    requestPage(m_currentPage < m_totalPage ? m_currentPage + 1 : m_totalPage, false);
}

void CRedPacketsDialog::onBtPrePageClicked()
{
    // Stops at the first page: from page 3 it asks for 2, from page 1 for 1 again.
    requestPage(m_currentPage > 1 ? m_currentPage - 1 : 1, false);
}

// Fills the right pane from one answered page, reusing row widgets as the packet list reuses its
// buttons, and sets the page state from which the paging slots work out their next request.
void CRedPacketsDialog::createHistoryRightUserInfo(const RedPacketResultsPage& page)
{
    if (!m_historyPage)
        return;
    // With no rows the totals and the paging bar vanish too, as they are children of
    // m_rightContent. The page numbers keep their earlier values.
    if (page.redPacketResults.isEmpty()) {
        m_rightEmpty->show();
        m_rightContent->hide();
        return;
    }
    m_rightEmpty->hide();
    m_rightContent->show();
    // A total of 0 counts as one page; a page number past the total as the last page.
    m_totalPage = qMax(1, page.totalPage);
    // Needs m_totalPage from the step before, which is at least 1, so the bounds cannot cross.
    // Page 5 of 3 becomes 3, and page 0 becomes 1.
    m_currentPage = qBound(1, page.pageNum, m_totalPage);
    m_grabCountLabel->setText(tr("<div style='color:#f0f0f0;font-size:12px;font-weight:400;'>领取人数: <span "
                                 "style='color:#44D27D; font-size:12px;'>%1</span>/%2人</div>")
                                  .arg(page.grabStuCount)
                                  .arg(page.awardStuCount));
    m_grabAmountLabel->setText(tr("<div style='color:#f0f0f0;font-size:12px;font-weight:400;'>领取金额: <span "
                                  "style='color:#44D27D; font-size:12px;'>%1</span>/%2棱光币</div>")
                                   .arg(page.grabCoinAmount)
                                   .arg(page.awardCoinAmount));
    const QList<RedPacketResults>& results = page.redPacketResults;
    for (int i = 0; i < results.size(); ++i) {
        if (i >= m_resultItems.size()) {
            auto* item = new CRedPacketsResultItem(m_resultList->contentWidget);
            item->move(0, 28 * i);
            m_resultItems.append(item);
        }
        m_resultItems.at(i)->updateUI(results.at(i));
        m_resultItems.at(i)->show();
    }
    // A last page is often shorter than the one before; without this the old rows would stay below
    // the new ones.
    for (int i = results.size(); i < m_resultItems.size(); ++i)
        m_resultItems.at(i)->hide();
    m_resultList->contentWidget->setFixedHeight(28 * results.size());
    m_resultList->show();
    // The same list serves every page, so without this a new page would open at the scroll offset
    // of the old one.
    m_resultList->scrollArea->verticalScrollBar()->setValue(0);
    m_pageLabel->setText(tr("%1/%2页").arg(m_currentPage).arg(m_totalPage));
    // A packet with a single page needs no paging, so the whole bar is hidden.
    m_pagingBar->setVisible(m_totalPage >= 2);
    // The buttons follow the bounded numbers: page 1 of 3 allows only next, page 2 both, page 3
    // only previous.
    m_nextPage->setEnabled(m_currentPage < m_totalPage);
    m_prePage->setEnabled(m_currentPage >= 2);
}
