#pragma once

#include "CClassroomWebPanel.h"
#include "CToolControlWidget.h"
#include "WorkOrderChatInfo.h"

#include <QSize>

/*!
 * The support conversation of one work order: loads its page at once, answers the start-up
 * request and turns the page's close and screenshot requests into calls of the work-order hub.
 */
class CWorkOrderChatWidget : public CToolControlWidget<CClassroomWebPanel>
{
    Q_OBJECT
public:
    CWorkOrderChatWidget(const WorkOrderChatInfo& info, const QSize& size, QWidget* parent);

    int ticketId() const { return m_ticketId; }
    void releaseWebview() { releaseWebView(); }
    void showWebView(bool show);
    /// The page address for a work-order group, with the values encoded.
    static QString workOrderUrl(const QString& groupId);

public slots:
    void onScreenShotAck(const QString& strJson);
    void onReceivedWebViewMessage(const QString& method, const QString& action, const QString& data);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_ticketId = 0;
};
