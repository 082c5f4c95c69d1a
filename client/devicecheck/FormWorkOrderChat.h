#pragma once
// The floating work-order chat frame of one support ticket: a red "Online Help" header that
// expands and collapses the ticket's chat panel below it on a left press.
#include "WorkOrderChatInfo.h"

#include <QSize>
#include <QWidget>

class CRotatableButton;
class CWorkOrderChatWidget;
class QFrame;

class FormWorkOrderChat : public QWidget
{
    Q_OBJECT
public:
    FormWorkOrderChat(const WorkOrderChatInfo& info, const QSize& size, QWidget* parent);
    ~FormWorkOrderChat() override;

    const WorkOrderChatInfo& info() const { return m_info; }
    bool isExpanded() const { return m_turned; }
    QFrame* chatArea() const { return m_area; }
    CWorkOrderChatWidget* chatPanel() const { return m_chat; }

signals:
    void sigExpandWorkOrderChat(bool turned);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void toggle();

    WorkOrderChatInfo m_info;
    QSize m_size;
    CRotatableButton* m_arrow = nullptr;
    QFrame* m_area = nullptr;
    CWorkOrderChatWidget* m_chat = nullptr;
    bool m_turned = false;   // the arrow's state: true while the panel is open
};
