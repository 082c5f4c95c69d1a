#pragma once

#include "CClassroomWebPanel.h"

#include <QPoint>
#include <QRect>

class QLabel;
class QPushButton;

/*!
 * The little blackboard: a 670 x 433 panel of 50 pages over the classroom window, a dark title
 * bar (drag strip, page arrows, counter, close) and the drawing page below it. Outside recording
 * rooms it relays the page's blackboard traffic to the room.
 *
 * The panel is a child widget of its window; a drag by the title bar keeps it inside its limit
 * rectangle (global coordinates). GUI thread only.
 */
class CBlackBoardWidget : public CClassroomWebPanel
{
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 670;
    static constexpr int kPanelHeight = 433;
    static constexpr int kPageCount = 50;

    explicit CBlackBoardWidget(QWidget* parent);
    ~CBlackBoardWidget() override;

    int seq() const { return m_seq; }
    void setSeq(int seq) { m_seq = seq; }
    int pageNum() const { return m_pageNum; }
    void setPageNum(int page);
    QLabel* pageLabel() const { return m_pageLabel; }

    /// The area the panel keeps inside while dragged (global); moves the panel into it.
    void setLimitRect(const QRect& globalRect);
    QRect limitRect() const { return m_limitRect; }
    /// Height of the drag strip at the top.
    void setMoveAreaHeight(int height) { m_moveAreaHeight = height; }

public slots:
    void onSetPage(int num, int page);
    void onReportToJsOpenBlackBoard(int num, int page);
    void onReportToJsSwitchBlackBoard(int num, int page);
    void onReportToJsSwitchBlackBoardTool(const QString& event, const QString& str);
    void onReceivedLittleBlackBoardEvent(const QString& eventName, const QString& strJson);
    void onReceivedLittleBlackBoardAck(const QString& eventName, const QString& strJson, const QString& msgId);
    void onReportToJsGetPage(const QString& str, const QString& uuid);
    void onReceivedWebViewMessage(const QString& method, const QString& action, const QString& data);
    void onReceivedWebViewMessageWithCallback(const QString& method, const QString& action, const QString& data,
                                              const QString& msgUuid, const int& withoutCallback);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void initUI();
    void turnPage(int step);
    /// The top-left (parent coordinates) nearest to @p wanted that keeps the panel in its limit.
    QPoint limitedPos(const QPoint& wanted) const;

    QWidget* m_centerWidget = nullptr;
    QLabel* m_pageLabel = nullptr;
    QPushButton* m_left = nullptr;
    QPushButton* m_right = nullptr;
    QLabel* m_pageSum = nullptr;
    QPushButton* m_close = nullptr;
    qint16 m_headerHeight = 49;
    int m_pageNum = 0;
    int m_seq = 0;
    int m_moveAreaHeight = 30;
    QRect m_limitRect;
    // A drag by the title bar: where it grabbed the panel, and whether it moved it.
    bool m_dragging = false;
    bool m_dragMoved = false;
    QPoint m_dragOffset;
};
