#pragma once

#include "CClassroomWebPanel.h"
#include "CLimitMovePosWidget.h"
#include "CToolControlWidget.h"

#include <QPoint>

class QLabel;
class QPushButton;

/*!
 * The little blackboard: a 670 x 433 panel of 50 pages over the classroom window, a dark title
 * bar (drag strip, page arrows, counter, close) and the drawing page below it. Outside recording
 * rooms it relays the page's blackboard traffic to the room.
 *
 * The panel always lives in the tool-window templates (CBlackBoardPanel below): they drag it by
 * the title bar inside its limit rectangle and show and hide it with its window. The panel
 * itself raises it on a press and reports one position event per drag that moved it.
 * GUI thread only.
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
    /// Height of the title bar, the drag strip of the templates.
    int headerHeight() const { return m_headerHeight; }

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
    // Called by the templates after their drag handling.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void initUI();
    void turnPage(int step);

    QWidget* m_centerWidget = nullptr;
    QLabel* m_pageLabel = nullptr;
    QPushButton* m_left = nullptr;
    QPushButton* m_right = nullptr;
    QLabel* m_pageSum = nullptr;
    QPushButton* m_close = nullptr;
    qint16 m_headerHeight = 49;
    int m_pageNum = 0;
    int m_seq = 0;
    // Between a press and its release: where the panel stood at the press.
    bool m_pressHeld = false;
    QPoint m_posAtPress;
};

/// The little blackboard as the manager creates it: dragged inside its limit by the title bar,
/// shown and hidden with its parent.
using CBlackBoardPanel = CToolControlWidget<CLimitMovePosWidget<CBlackBoardWidget>>;
