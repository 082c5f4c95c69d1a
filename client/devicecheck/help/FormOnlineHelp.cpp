/*
 * Builds the problem report page and carries one report from typed text to the request. The
 * constructor lays out the type buttons, the edit and Submit, then loads the description rules
 * once. A press on Submit runs submitQuestionInfo, which stops with a toast at the first broken
 * rule, asks first while m_deviceOk is true, and otherwise goes straight to sendQuestionInfo. The
 * reply slot belongs to the classroom window, so the page emits sigClose without waiting for an
 * answer.
 */
#include "FormOnlineHelp.h"

#include "CCommonTextEdit.h"
#include "CCommonTipDialog.h"
#include "CLimitDClickPushButton.h"
#include "CToastMessage.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "DeviceCheckStyle.h"
#include "HelpCenterStyle.h"
#include "OpenBox.h"
#include "Utility.h"
#include "YqTrackAgent.h"

#include <QButtonGroup>
#include <QDebug>
#include <QEvent>
#include <QRegExp>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>

namespace {

constexpr int kToastMs = 2000;

struct QuestionType {
    int id;
    const char* text;
    const char* name;
};

// QT_TRANSLATE_NOOP only marks the texts for extraction. Its context must stay the class name,
// because the constructor's tr() looks them up there. The ids serve as button group ids and are
// sent as the question type.
const QuestionType kTypes[] = {
    {1, QT_TRANSLATE_NOOP("FormOnlineHelp", "Video"), "video_button"},
    {2, QT_TRANSLATE_NOOP("FormOnlineHelp", "PPT"), "ppt_button"},
    {3, QT_TRANSLATE_NOOP("FormOnlineHelp", "Offline Caton"), "offline_caton_button"},
    {4, QT_TRANSLATE_NOOP("FormOnlineHelp", "Other Question"), "other_button"},
};

QString describeRightly()
{
    return QStringLiteral("请正确描述您的问题");
}

// Null when there is no classroom window, so both callers test the result before using it.
QWidget* classroomWidget()
{
    return CYqYavCore::instance()->classroomWindow.data();
}

} // namespace

FormOnlineHelp::FormOnlineHelp(QWidget* parent)
    : QWidget(parent)
{
    QVBoxLayout* main = HelpCenterStyle::pageLayout(this, QStringLiteral("FormOnlineHelp"));
    main->setContentsMargins(0, 0, 0, 20);
    QPushButton* close = nullptr;
    HelpCenterStyle::header(this, main, tr("Online Help"), &m_back, &close);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(20, 16, 20, 20);
    content->setSpacing(10);
    QLabel* select = DeviceCheckStyle::label(this, QStringLiteral("select_tip"), tr("Please select question type"));
    select->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    content->addWidget(select);
    auto* typeRow = new QHBoxLayout;
    typeRow->setContentsMargins(0, 0, 0, 10);
    typeRow->setSpacing(20);
    m_types = new QButtonGroup(this);
    m_types->setExclusive(true);
    // setStyle() takes no ownership, so the page becomes the parent of the one style its radio
    // buttons share. create() returns null for an unknown key, and the buttons then keep their
    // default style.
    QStyle* fusion = QStyleFactory::create(QStringLiteral("fusion"));
    if (fusion)
        fusion->setParent(this);
    for (const QuestionType& type : kTypes) {
        auto* button = new QRadioButton(tr(type.text), this);
        button->setObjectName(QLatin1String(type.name));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        if (fusion)
            button->setStyle(fusion);
        // Must agree with the initial m_questionType of 1: idClicked fires for user clicks only,
        // so this preselection never reaches the lambda that stores the id.
        button->setChecked(type.id == 1);
        m_types->addButton(button, type.id);
        typeRow->addWidget(button);
    }
    typeRow->addStretch();
    content->addLayout(typeRow);
    m_edit = new CCommonTextEdit(this);
    m_edit->setObjectName(QStringLiteral("question_edit"));
    m_edit->setPlaceholderText(tr("Detailed description of the problem, at least 5 words"));
    m_edit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_edit->setLimitCount(5, 200);
    m_edit->updateCharacterCount();
    content->addWidget(m_edit);
    main->addLayout(content);
    main->addStretch();

    m_submit = new QPushButton(tr("Submit"), this);
    m_submit->setObjectName(QStringLiteral("submit_button"));
    m_submit->setFlat(true);
    m_submit->setFocusPolicy(Qt::NoFocus);
    m_submit->setCursor(Qt::PointingHandCursor);
    m_submit->setEnabled(false);
    new CLimitDClickPushButton(m_submit, 1000);
    // The limiter enables Submit again after its pause, whatever the text became meanwhile.
    m_submit->installEventFilter(this);
    main->addWidget(m_submit, 0, Qt::AlignHCenter);

    connect(m_edit, &CCommonTextEdit::sigStateChanged, m_submit, [this](bool empty) { m_submit->setEnabled(!empty); });
    connect(m_types, &QButtonGroup::idClicked, this, [this](int id) { m_questionType = id; });
    connect(m_back, &QPushButton::clicked, this, [this] { emit sigGotoCommonQuestion(m_deviceOk); });
    connect(close, &QPushButton::clicked, this, &FormOnlineHelp::sigClose);
    connect(m_submit, &QPushButton::clicked, this, &FormOnlineHelp::submitQuestionInfo);

    initRules();
}

QList<FormOnlineHelp::Rule> FormOnlineHelp::builtInRules()
{
    // The first pattern finds listed characters or "sb" anywhere in the text. The second finds a
    // run of three or more characters outside 一-龥 with one more character on each side, so digits,
    // Latin letters and punctuation all count towards the run.
    return {{QStringLiteral("(^.*[操 滚 坏 蛋 爱 狗 死 傻逼 钱 骚 艹 屎 爸].*$)|(^.*sb.*$)"), describeRightly()},
            {QStringLiteral(".[^一-龥]{3,}."), describeRightly()}};
}

void FormOnlineHelp::initRules()
{
    // A rule needs both a pattern and a message, since an empty message would read as "nothing
    // broken" in brokenRule. An invalid pattern is reported but still kept in the list.
    for (const WorkOrderPattern& rule : CYqYavCore::instance()->workOrderPatterns)
        if (!rule.pattern.isEmpty() && !rule.patternTip.isEmpty()) {
            if (!QRegExp(rule.pattern).isValid())
                qWarning() << "online help: description rule" << rule.pattern << "is not a valid pattern; it never matches";
            m_rules.append({rule.pattern, rule.patternTip});
        }
    if (m_rules.isEmpty())
        m_rules = builtInRules();
}

bool FormOnlineHelp::eventFilter(QObject* watched, QEvent* event)
{
    // Disabling the button here raises a second EnabledChange, but isEnabled() is false by then,
    // so the filter does not recurse.
    if (watched == m_submit && event->type() == QEvent::EnabledChange && m_submit->isEnabled() && m_edit->isEmptyState())
        m_submit->setEnabled(false);
    return QWidget::eventFilter(watched, event);
}

void FormOnlineHelp::setDeviceOk(bool ok)
{
    m_deviceOk = ok;
}

bool FormOnlineHelp::isChineseCountValid(const QString& text)
{
    // More than half of the characters must be Chinese: 5 characters with 3 Chinese pass (5 < 6),
    // while 4 with 2 fail (4 < 4).
    return !text.isEmpty() && text.size() < 2 * Utility::getChineseCount(text);
}

QString FormOnlineHelp::brokenRule(const QString& text) const
{
    if (!isChineseCountValid(text))
        return describeRightly();
    // The order of the rules decides which message the user sees. The text is lower-cased before
    // matching, so "SB" inside a Chinese sentence is caught by a pattern written as "sb", and
    // patterns should be written in lower case.
    for (const Rule& rule : m_rules) {
        if (rule.first.isEmpty() || rule.second.isEmpty())
            continue;
        // True when the pattern does not match (or is not a valid pattern).
        if (!Utility::checkStringWithRegExp(text.toLower(), rule.first))
            return rule.second;
    }
    return QString();
}

void FormOnlineHelp::submitQuestionInfo()
{
    // The rules are checked here and not in sendQuestionInfo, so any new path to sending has to
    // call brokenRule first.
    const QString broken = brokenRule(m_edit->toPlainText());
    if (!broken.isEmpty()) {
        CToastLabel::showMessage(broken, this, kToastMs, QString());
        return;
    }
    if (m_deviceOk)
        showSubmitConfirmDlg();
    else
        sendQuestionInfo();
}

void FormOnlineHelp::showSubmitConfirmDlg()
{
    QWidget* classroom = classroomWidget();
    if (!classroom) {
        emit sigClose();
        return;
    }
    // The lookup goes by object name, so this name and the one set on the new dialog must stay the
    // same; otherwise repeated presses would stack confirmations.
    if (OpenBox::bringForwardNamed(classroom, QStringLiteral("help_submit_confirm")))
        return;
    auto* dialog = new CCommonTipDialog(classroom);
    dialog->setObjectName(QStringLiteral("help_submit_confirm"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTipPixmap(QStringLiteral(":/res/images/help_center/device_ok.png"));
    dialog->setTipText(tr("The system detects that your device is OK. You can try to reenter."));
    dialog->setConfirmButtonText(tr("Submit"));
    // The dialog is a child of the classroom window and can outlive this page, so its handlers
    // reach the page through a guarded pointer and still close the dialog when the page is gone.
    QPointer<FormOnlineHelp> self(this);
    connect(dialog, &CCommonTipDialog::sigConfirm, dialog, [self, dialog] {
        if (self)
            self->sendQuestionInfo();
        dialog->close();
    });
    connect(dialog, &CCommonTipDialog::sigCancel, dialog, [self, dialog] {
        if (self)
            emit self->sigClose();
        dialog->close();
    });
    dialog->show();
    // Centred over the classroom window.
    const QRect area = classroom->isWindow() ? classroom->geometry()
                                             : QRect(classroom->mapToGlobal(QPoint()), classroom->size());
    // Done after show(), when the dialog has its final size. A 400x200 dialog over a 1000x600
    // window at (100, 50) goes to (599, 349) - (199, 99) = (400, 250).
    dialog->move(area.center() - dialog->rect().center());
}

void FormOnlineHelp::sendQuestionInfo()
{
    QWidget* classroom = classroomWidget();
    CYqNetworkRequest* request = CYqNetworkRequest::instance();
    if (m_edit && classroom && request) {
        request->submitQuestionDesc(m_questionType, m_edit->toPlainText(), classroom,
                                    SLOT(onSubmitQuestionInfoFinished(const Request&, const Response&)));
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("rcodc"), QStringLiteral("0090"));
    }
    // Emitted whether or not a request went out, so the page also closes when the classroom window
    // or the request object is missing.
    emit sigClose();
}

void FormOnlineHelp::paintEvent(QPaintEvent*)
{
    HelpCenterStyle::paintBackground(this);
}

void FormOnlineHelp::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The mask is a bitmap of one fixed size, so each resize needs a new one; an old mask would
    // clip a page that grew.
    HelpCenterStyle::roundCorners(this);
}
