#pragma once
// The work-order chat window of one support ticket. Least form: the window of the given size
// with its ticket; the chat page comes with the device check's own work.
#include "Uifeatures.h"

#include <QSize>
#include <QWidget>

class FormWorkOrderChat : public QWidget
{
    Q_OBJECT
public:
    FormWorkOrderChat(const WorkOrderChatInfo& info, const QSize& size, QWidget* parent);

    const WorkOrderChatInfo& info() const { return m_info; }

private:
    WorkOrderChatInfo m_info;
};
