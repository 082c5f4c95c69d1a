/*
 * Shows a header that folds and unfolds a chat panel beneath it. Presses reach the form's own
 * event filter, which sends those outside the open chat to toggle(). There the panel's height, the
 * area's visibility, the arrow and m_turned change together, and the window then shrinks or grows
 * to fit. The chat is built at once but starts folded, so it lives as long as the form does.
 */
#include "FormWorkOrderChat.h"

#include "CRotatableButton.h"
#include "CWorkOrderChatWidget.h"
#include "CYqNetworkRequest.h"
#include "DeviceCheckStyle.h"
#include "OutsideClose.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// Height taken off the full size for the header. With a size of 400 x 600 the chat panel is 570
// high; the constructor and toggle() must use the same value.
constexpr int kHeaderAllowance = 30;

const char kStyle[] =
    "FormWorkOrderChat{background-color:rgb(239,76,79);}"
    "QLabel#title_label{color:#ffffff;font-weight:bold;font-size:15px;min-height:23px;max-height:23px;}"
    "QLabel#expand_button{min-width:16px;max-width:16px;min-height:16px;max-height:16px;margin-top:2px;}"
    "QFrame#work_order_area{border:none;}";

} // namespace

FormWorkOrderChat::FormWorkOrderChat(const WorkOrderChatInfo& info, const QSize& size, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_info(info)
    , m_size(size)
{
    DeviceCheckStyle::registerResources();
    // It folds but has no close: the work order's end takes it away.
    OutsideClose::refuse(this);
    // Only the width is fixed: the height has to follow the folding through adjustSize().
    setFixedWidth(size.width());
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 5, 0, 5);
    layout->setSpacing(3);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 10, 0);
    header->setSpacing(0);
    header->addWidget(DeviceCheckStyle::label(this, QStringLiteral("title_label"), tr("Online Help")), 0,
                      Qt::AlignLeft | Qt::AlignVCenter);
    header->addStretch();
    m_arrow = new CRotatableButton(this);
    m_arrow->setObjectName(QStringLiteral("expand_button"));
    m_arrow->setIconSize(16, 16);
    m_arrow->setIcon(QStringLiteral(":/res/images/uibase/arrow_expand.png"));
    m_arrow->setRotateUp(false);
    header->addWidget(m_arrow, 0, Qt::AlignRight | Qt::AlignVCenter);
    layout->addLayout(header);

    m_area = new QFrame(this);
    m_area->setObjectName(QStringLiteral("work_order_area"));
    auto* areaLayout = new QHBoxLayout(m_area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->setSpacing(0);
    m_chat = new CWorkOrderChatWidget(info, QSize(size.width(), size.height() - kHeaderAllowance), m_area);
    m_chat->setObjectName(QStringLiteral("chat_area"));
    areaLayout->addWidget(m_chat, 0, Qt::AlignLeft | Qt::AlignTop);
    m_area->hide();
    layout->addWidget(m_area);
    setStyleSheet(QString::fromLatin1(kStyle));

    // The form filters its own events. A press that a child ignores is passed up to its parent by
    // Qt, so it also arrives here, with its position in the form's coordinates.
    installEventFilter(this);
    if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
        connect(request, &CYqNetworkRequest::sigScreenShotAck, m_chat, &CWorkOrderChatWidget::onScreenShotAck);
    adjustSize();
}

FormWorkOrderChat::~FormWorkOrderChat()
{
    // Done here because the chat panel is still alive in this body; the base destructor deletes
    // the children afterwards.
    m_chat->releaseWebview();
}

bool FormWorkOrderChat::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A press the open chat did not take still belongs to it, not to the header.
        QWidget* under = childAt(mouse->pos());
        // childAt() gives the innermost visible child, or null over the bare background. While
        // folded the area is hidden, so a left press anywhere that arrives here unfolds the chat.
        const bool inChat = under && (under == m_area || m_area->isAncestorOf(under));
        if (mouse->button() == Qt::LeftButton && !inChat) {
            toggle();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FormWorkOrderChat::toggle()
{
    // Holds the state before the press, and the signal carries that one: the first press emits
    // false, then shows the panel and sets m_turned to true. A slot called directly from the
    // signal still reads the old value from isExpanded().
    const bool turned = m_turned;
    emit sigExpandWorkOrderChat(turned);
    m_chat->setFixedHeight(turned ? 0 : m_size.height() - kHeaderAllowance);
    m_area->setVisible(!turned);
    m_turned = !turned;
    m_arrow->setRotateUp(!turned);
    m_arrow->startRotate();
    // Comes after the area's visibility is set: a hidden widget takes no room in the layout, so an
    // earlier call would fit the window to the previous state.
    adjustSize();
}

// A QWidget subclass does not paint its style sheet background by itself; without this the red of
// kStyle would not show.
void FormWorkOrderChat::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
