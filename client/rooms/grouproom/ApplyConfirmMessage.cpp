/*
 * Builds a frameless window of fixed size that explains the group classroom and asks the student
 * to apply or cancel. The constructor creates a mask over the given window, becomes its child,
 * then builds the widgets and styles them by object name. Both buttons end in the one signal
 * sigApplyConfirmed, with true for apply and false for cancel; the click handlers do nothing else,
 * so what follows is up to the receiver.
 */
#include "ApplyConfirmMessage.h"

#include "CGroupRoomManager.h"
#include "CLimitDClickPushButton.h"
#include "CMaskWidget.h"
#include "GroupRoomResources.h"
#include "GroupRoomUi.h"
#include "WidgetFont.h"

#include <QBitmap>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

// The mask is created in the initializer and is this widget's parent, so deleting the mask deletes
// the message with it.
ApplyConfirmMessage::ApplyConfirmMessage(QWidget* window)
    : QWidget(new CMaskWidget(window, 0))
{
    // The head takes 120 of the height, which leaves 242 for the content.
    setFixedSize(340, 362);
    // Runs before setupUI(), which loads the head picture from the resource path.
    initGroupRoomResources();
    // Qt::Tool makes this a window of its own although it has a parent.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // macOS hides tool windows while the application is inactive; this attribute keeps the message
    // visible.
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    // The cast holds because the initializer passed a CMaskWidget as the parent, and setting
    // window flags does not change the parent.
    static_cast<CMaskWidget*>(parentWidget())->installWidget(this);
    setupUI();
    initStyle();
}

void ApplyConfirmMessage::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_head = new QLabel(this);
    m_head->setObjectName(QStringLiteral("head_label"));
    m_head->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    const QPixmap head(QStringLiteral(":/res/images/grouproom/apply_message_head.png"));
    // Cuts the label to the picture's opaque shape. The picture is scaled to 340 x 120, the size
    // the style sheet fixes for the label, so the two must change together. If it cannot be
    // loaded, the head stays a plain rectangle.
    if (!head.isNull())
        m_head->setMask(head.scaled(340, 120).mask());
    layout->addWidget(m_head);

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content_widget"));
    layout->addWidget(content);
    auto* contentLayout = new QVBoxLayout(content);
    // Side margins of 30 leave 280 of the 340 pixels, the width the style sheet fixes for the
    // title and the text.
    contentLayout->setContentsMargins(30, 0, 30, 30);
    contentLayout->setSpacing(12);
    m_title = new QLabel(tr("Group Classroom Notes"), content);
    m_title->setObjectName(QStringLiteral("title_label"));
    m_title->setAlignment(Qt::AlignCenter);
    contentLayout->addWidget(m_title);
    m_content = new QLabel(content);
    m_content->setObjectName(QStringLiteral("content_label"));
    m_content->setWordWrap(true);
    m_content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Read once, when the message is built, so a later change of capacity does not reach the text.
    // A capacity of 6 is named in the text; 0 or less selects the wording without a number.
    const int capacity = CGroupRoomManager::instance()->roomCapacity();
    if (capacity >= 1)
        m_content->setText(tr("In order not to interfere with other students' self-study, the group classroom is an interactive "
                              "classroom for targeted questions and answers established by the teacher and some students. It "
                              "supports up to %1 students to join at the same time.If you want to join, after submitting the "
                              "application, the teacher can enter directly with the consent of the teacher.")
                               .arg(capacity));
    else
        m_content->setText(tr("In order not to interfere with other students' self-study, the group classroom is an interactive "
                              "classroom for targeted questions and answers established by the teacher and some students. If "
                              "you want to join, after submitting the application, the teacher can enter directly with the "
                              "consent of the teacher."));
    contentLayout->addWidget(m_content);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(30);
    row->addStretch();
    m_cancel = new QPushButton(tr("Cancel"), content);
    m_cancel->setObjectName(QStringLiteral("cancel_button"));
    GroupRoomUi::makeFlat(m_cancel);
    row->addWidget(m_cancel);
    m_apply = new QPushButton(tr("Submit apply"), content);
    m_apply->setObjectName(QStringLiteral("apply_button"));
    GroupRoomUi::makeFlat(m_apply);
    row->addWidget(m_apply);
    row->addStretch();
    contentLayout->addLayout(row);

    new CLimitDClickPushButton(m_apply, 1000);
    // With this as the context object, the connection ends when the message is destroyed.
    connect(m_apply, &QPushButton::clicked, this, [this] { emit sigApplyConfirmed(true); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { emit sigApplyConfirmed(false); });
}

void ApplyConfirmMessage::initStyle()
{
    // The first rule gives the font to all child widgets, and the later ones select by the object
    // names set in setupUI(), so renaming an object there drops its style. The upper outline comes
    // from the head's mask, the lower corners from the content's 12 pixel radius.
    setStyleSheet(QStringLiteral(
        "QWidget{" YQ_UI_FONT_CSS "}"
        "QLabel#head_label{min-width:340px; max-width:340px; min-height:120px; max-height:120px;"
        " border-image:url(:/res/images/grouproom/apply_message_head.png);}"
        "QWidget#content_widget{background:#FFFFFF; border-bottom-left-radius:12px; border-bottom-right-radius:12px;}"
        "QLabel#title_label{min-width:280px; max-width:280px; min-height:24px; max-height:24px; font-size:18px;"
        " font-weight:700; color:rgb(51, 51, 51);}"
        "QLabel#content_label{min-width:280px; max-width:280px; font-size:16px; font-weight:400; color:rgb(102, 102, 102);}"
        "QPushButton#cancel_button, QPushButton#apply_button{min-width:128px; max-width:128px; min-height:40px;"
        " max-height:40px; border-radius:20px; font-size:16px; font-weight:500; line-height:22px;}"
        "QPushButton#cancel_button{border:1px solid rgba(239,76,79,1); color:rgba(239,76,79,1); background:transparent;}"
        "QPushButton#cancel_button:hover{border:1px solid rgba(239,76,79,0.79); color:rgba(239,76,79,0.79);}"
        "QPushButton#cancel_button:pressed{border:1px solid rgba(229,47,51,1);}"
        "QPushButton#apply_button{background:rgba(239,76,79,1); color:#FFFFFF; border:none;}"
        "QPushButton#apply_button:hover{background:rgba(239,76,79,0.8); color:rgba(255,255,255,0.8);}"
        "QPushButton#apply_button:pressed{background:rgba(229,47,51,1);}"));
}

void ApplyConfirmMessage::paintEvent(QPaintEvent* event)
{
    // The window background is translucent, so the area outside the rounded corners shows what
    // lies behind.
    GroupRoomUi::paintStyled(this);
    QWidget::paintEvent(event);
}
