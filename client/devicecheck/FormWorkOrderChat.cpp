#include "FormWorkOrderChat.h"

FormWorkOrderChat::FormWorkOrderChat(const WorkOrderChatInfo& info, const QSize& size, QWidget* parent)
    : QWidget(parent)
    , m_info(info)
{
    resize(size);
}
