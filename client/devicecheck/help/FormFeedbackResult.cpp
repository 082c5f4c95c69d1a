#include "FormFeedbackResult.h"

#include "CRequestGuard.h"
#include "CToastMessage.h"
#include "CWorkOrderServiceEvaluate.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "DeviceCheckStyle.h"
#include "Request.h"
#include "Response.h"

#include <QButtonGroup>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>

namespace {

constexpr int kDragBand = 48;

const char kStyle[] =
    "QWidget#content_view{background:#ffffff;border-radius:8px;}"
    "QLabel#title_label{font-size:16px;font-weight:600;color:#333333;}"
    "QPushButton#close_button{border:none;color:#999999;background:transparent;}"
    "QLabel#head_separator{min-height:1px;max-height:1px;background:#eeeeee;}"
    "QWidget#work_order_info_widget{background:#fff5eb;border-radius:4px;}"
    "QWidget#work_order_info_widget QLabel{font-size:13px;color:#666666;}"
    "QWidget#work_order_info_widget QLabel#handle_result_info{color:#ef4c4f;}"
    "QScrollArea#option_area, QWidget#option_widget{border:none;background:transparent;}"
    "QLabel#handle_result_title, QLabel#evaluate_title{font-size:14px;font-weight:600;color:#333333;}"
    "QRadioButton{font-size:13px;color:#666666;spacing:8px;}"
    "QRadioButton:checked{color:#ef4c4f;}"
    "QRadioButton::indicator{width:16px;height:16px;image:url(:/res/images/help_center/icon_normal.png);}"
    "QRadioButton::indicator:checked{image:url(:/res/images/help_center/icon_selected.png);}"
    "QPushButton#submit_button{background:#ef4c4f;color:#ffffff;border:none;border-radius:22px;font-size:16px;}"
    "QPushButton#submit_button:disabled{background:#f7a5a7;}";

struct BuiltInCategory {
    int id;
    const char* text;
    const char* name;
};

// Without categories from the server; the fourth one is filed under 5.
const BuiltInCategory kBuiltInCategories[] = {
    {1, QT_TRANSLATE_NOOP("FormFeedbackResult", "Solved"), "solved_option"},
    {2, QT_TRANSLATE_NOOP("FormFeedbackResult", "External reasons cannot be solved remotely (network, hardware, etc.)"),
     "external_option"},
    {3, QT_TRANSLATE_NOOP("FormFeedbackResult", "Unresolved, the problem still exists"), "unsolved_option"},
    {5, QT_TRANSLATE_NOOP("FormFeedbackResult", "False positives, no exceptions"), "unsolved_button"},
};

QRadioButton* categoryButton(QWidget* parent, QStyle* style, const QString& text, const QString& name)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyle(style);
    return button;
}

} // namespace

FormFeedbackResult::FormFeedbackResult(int ticketId, QWidget* parent)
    : CommonDialog(parent, Qt::Dialog)
    , m_ticketId(ticketId)
{
    DeviceCheckStyle::registerResources();
    setFixedSize(540, 486);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* outer = new QVBoxLayout(contentWidget());
    outer->setContentsMargins(0, 0, 0, 0);
    auto* view = new QWidget(contentWidget());
    view->setObjectName(QStringLiteral("content_view"));
    view->setAttribute(Qt::WA_StyledBackground);
    view->setFixedSize(520, 466);
    outer->addWidget(view);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 20);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(5, 12, 13, 11);
    header->setSpacing(0);
    header->addStretch();
    auto* title = DeviceCheckStyle::label(view, QStringLiteral("title_label"), tr("Confirm Result"));
    title->setAlignment(Qt::AlignCenter);
    header->addWidget(title);
    header->addStretch();
    m_close = DeviceCheckStyle::closeButton(view, QStringLiteral("close_button"));
    header->addWidget(m_close);
    layout->addLayout(header);
    layout->addWidget(DeviceCheckStyle::label(view, QStringLiteral("head_separator"), QString()));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 10, 10, 10);
    body->setSpacing(10);
    body->addWidget(buildInfoBox(view));

    auto* area = new QScrollArea(view);
    area->setObjectName(QStringLiteral("option_area"));
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidgetResizable(true);
    auto* options = new QWidget(area);
    options->setObjectName(QStringLiteral("option_widget"));
    auto* optionLayout = new QVBoxLayout(options);
    optionLayout->setContentsMargins(0, 0, 0, 0);
    optionLayout->setSpacing(8);
    optionLayout->addWidget(
        DeviceCheckStyle::label(options, QStringLiteral("handle_result_title"), tr("1.Please select the result")));
    optionLayout->addSpacing(4);
    addCategoryButtons(options, optionLayout);
    optionLayout->addStretch();
    area->setWidget(options);
    body->addWidget(area);

    body->addWidget(DeviceCheckStyle::label(view, QStringLiteral("evaluate_title"), tr("2.Please rate this staff service")));
    m_evaluate = new CWorkOrderServiceEvaluate(view);
    m_evaluate->setObjectName(QStringLiteral("service_evaluate"));
    m_evaluate->setFixedHeight(40);
    m_evaluate->setScoreRange(1, 5);
    m_evaluate->updateScoreIconLayout();
    body->addWidget(m_evaluate);
    body->addStretch();
    layout->addLayout(body);

    layout->addStretch();
    m_submit = new QPushButton(tr("Submit"), view);
    m_submit->setObjectName(QStringLiteral("submit_button"));
    m_submit->setFixedSize(200, 44);
    m_submit->setFlat(true);
    m_submit->setFocusPolicy(Qt::NoFocus);
    m_submit->setCursor(Qt::PointingHandCursor);
    m_submit->setEnabled(false);
    layout->addWidget(m_submit, 0, Qt::AlignHCenter);
    setStyleSheet(QString::fromLatin1(kStyle));

    if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
        connect(request, &CYqNetworkRequest::sigUnconfirmTickets, this, &FormFeedbackResult::onGetUnconfirmTickets);
    connect(m_categories, QOverload<int>::of(&QButtonGroup::buttonClicked), this, [this] { updateSubmitEnabled(); });
    connect(m_evaluate, &CWorkOrderServiceEvaluate::sigServiceEvaluated, this, [this] { updateSubmitEnabled(); });
    connect(m_submit, &QPushButton::clicked, this, &FormFeedbackResult::submit);
    // One confirmation at a time: Submit is held, and shows disabled, until its reply.
    m_submitGuard = new CRequestGuard({m_submit}, this);
    connect(m_submitGuard, &CRequestGuard::sigReleased, this, &FormFeedbackResult::updateSubmitEnabled);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

QWidget* FormFeedbackResult::buildInfoBox(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("work_order_info_widget"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setFixedSize(500, 96);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(10, 10, 10, 0);
    layout->setSpacing(8);
    auto line = [box, layout](const QString& before, QLabel* value, const QString& after) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(new QLabel(before, box));
        row->addWidget(value);
        if (!after.isEmpty())
            row->addWidget(new QLabel(after, box));
        row->addStretch();
        layout->addLayout(row);
    };
    m_createTime = DeviceCheckStyle::label(box, QStringLiteral("create_time"), QString());
    m_questionType = DeviceCheckStyle::label(box, QStringLiteral("question_type_info"), QString());
    m_handleResult = DeviceCheckStyle::label(box, QStringLiteral("handle_result_info"), QString());
    line(tr("You applied for help at "), m_createTime, tr(" and reported that"));
    line(tr("Question Type: "), m_questionType, QString());
    line(tr("Handle Result: "), m_handleResult, QString());
    layout->addStretch();
    return box;
}

void FormFeedbackResult::addCategoryButtons(QWidget* parent, QVBoxLayout* layout)
{
    m_categories = new QButtonGroup(this);
    m_categories->setExclusive(true);
    // Buttons do not own their style: the dialog does, and outlives the buttons it made first.
    QStyle* fusion = QStyleFactory::create(QStringLiteral("fusion"));
    if (fusion)
        fusion->setParent(this);
    const QList<ConfirmCategoryInfo>& server = CYqYavCore::instance()->confirmCategories;
    if (!server.isEmpty()) {
        for (const ConfirmCategoryInfo& category : server) {
            if (m_categories->button(category.id)) {
                qDebug() << "FormFeedbackResult: duplicate confirm category" << category.id << "skipped";
                continue;
            }
            QRadioButton* button = categoryButton(parent, fusion, category.name, QStringLiteral("option_item"));
            m_categories->addButton(button, category.id);
            layout->addWidget(button);
        }
    } else {
        for (const BuiltInCategory& category : kBuiltInCategories) {
            QRadioButton* button = categoryButton(parent, fusion, tr(category.text), QString::fromLatin1(category.name));
            m_categories->addButton(button, category.id);
            layout->addWidget(button);
        }
    }
    if (!m_categories->buttons().isEmpty())
        m_categories->buttons().first()->setChecked(true);
}

void FormFeedbackResult::updateSubmitEnabled()
{
    m_submit->setEnabled(!m_submitGuard->isHeld() && m_categories->checkedButton() && m_evaluate->scoreEvaluated() != -1);
}

void FormFeedbackResult::submit()
{
    CYqNetworkRequest* request = CYqNetworkRequest::instance();
    if (!request || !m_categories->checkedButton())
        return;
    // The reply decides whether the dialog stays.
    m_submitGuard->hold(CRequestGuard::backendTimeoutMs);
    updateSubmitEnabled();
    request->confirmTicket(m_categories->checkedId(), m_evaluate->scoreEvaluated(), m_ticketId, this,
                           SLOT(onRequestConfirmTicketFinished(const Request&, const Response&)));
}

void FormFeedbackResult::onGetUnconfirmTickets(const QList<UnconfirmTicketInfo>& tickets)
{
    for (const UnconfirmTicketInfo& ticket : tickets) {
        if (ticket.ticketId != -1 && ticket.ticketId == m_ticketId) {
            updateHandleInfo(ticket);
            return;
        }
    }
    qDebug() << "FormFeedbackResult: ticket" << m_ticketId << "is not among the unconfirmed tickets";
}

void FormFeedbackResult::updateHandleInfo(const UnconfirmTicketInfo& ticket)
{
    m_createTime->setText(ticket.createTime.trimmed());
    m_questionType->setText(ticket.qcategoryName.trimmed());
    m_handleResult->setText(ticket.qresultName.trimmed());
}

void FormFeedbackResult::onRequestConfirmTicketFinished(const YqYavCore::Request& request,
                                                        const YqYavCore::Response& response)
{
    if (response.code != YqYavCore::Response::Success) {
        // Keep the dialog and the user's choice, so that the rating can be sent again.
        qDebug().noquote() << CYqNetworkRequest::replyFailureText(QStringLiteral("onRequestConfirmTicketFinished"),
                                                                  request, response, QStringLiteral(" error: "));
        const QString message = response.message.isEmpty() ? tr("Submit failed") : response.message;
        CToastLabel::showMessage(message, this, 2000, QStringLiteral("feedback_result_error"));
        m_submitGuard->release();
        return;
    }
    close();
    if (QWidget* window = CYqYavCore::instance()->classroomWindow)
        CToastLabel::showMessage(tr("Submit success"), window, 2000, QStringLiteral("feedback_result_success"));
}

void FormFeedbackResult::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->pos().y() >= 0 && event->pos().y() <= kDragBand) {
        setCursor(Qt::OpenHandCursor);
        m_pressed = true;
        m_pressPos = event->pos();
    }
    CommonDialog::mousePressEvent(event);
}

void FormFeedbackResult::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed && !isMaximized() && m_pressPos.y() <= kDragBand) {
        setCursor(Qt::ClosedHandCursor);
        move(event->globalPos() - m_pressPos);
    }
    CommonDialog::mouseMoveEvent(event);
}

void FormFeedbackResult::mouseReleaseEvent(QMouseEvent* event)
{
    setCursor(Qt::ArrowCursor);
    m_pressed = false;
    CommonDialog::mouseReleaseEvent(event);
}

QWidget* FormFeedbackResult::create(int ticketId, QWidget* parent)
{
    return new FormFeedbackResult(ticketId, parent);
}
