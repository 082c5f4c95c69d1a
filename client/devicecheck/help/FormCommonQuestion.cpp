#include "FormCommonQuestion.h"

#include "CExpandContractWidget.h"
#include "CHelpSelfCheck.h"
#include "CIconButton.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "DeviceCheckStyle.h"
#include "HelpCenterStyle.h"
#include "IconGlyph.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

CIconButton* wayButton(QWidget* parent, const QString& name, ushort glyph, const QString& text)
{
    auto* button = new CIconButton(parent, IconLeftAlign);
    button->setObjectName(name);
    button->setIconAndText(QChar(glyph), text);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    IconGlyph::apply(button->iconLabel(), 16);
    // The glyph and the text decide the width, not the button's own (empty) text.
    button->setMinimumSize(button->layout()->sizeHint().width(), 36);
    return button;
}

} // namespace

FormCommonQuestion::FormCommonQuestion(QWidget* parent)
    : QWidget(parent)
    , m_check(new CHelpSelfCheck(CHelpSelfCheck::Mode::Silent, this))
{
    CYqYavCore* core = CYqYavCore::instance();
    QVBoxLayout* main = HelpCenterStyle::pageLayout(this, QStringLiteral("FormCommonQuestion"));

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 15, 20, 15);
    header->setSpacing(0);
    header->addSpacing(20);
    header->addWidget(DeviceCheckStyle::label(this, QStringLiteral("title_label"), tr("Common Question")), 1, Qt::AlignCenter);
    QPushButton* close = DeviceCheckStyle::closeButton(this, QStringLiteral("close_button"));
    header->addWidget(close);
    main->addLayout(header);
    main->addWidget(DeviceCheckStyle::label(this, QStringLiteral("head_separator"), QString()));

    auto* content = new QVBoxLayout;
    content->setContentsMargins(20, 12, 10, 12);
    content->setSpacing(14);
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("content_area"));
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setContextMenuPolicy(Qt::NoContextMenu);
    area->viewport()->setAutoFillBackground(false);
    area->setWidgetResizable(true);
    auto* areaWidget = new QWidget(area);
    areaWidget->setObjectName(QStringLiteral("area_widget"));
    m_list = new QVBoxLayout(areaWidget);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(16);
    const QVector<IndexQuestionInfo> questions = core->indexQuestions;
    for (int i = 0; i < questions.size(); ++i) {
        const IndexQuestionInfo& question = questions.at(i);
        auto* item = new CExpandContractWidget(i, areaWidget, question.id);
        item->setObjectName(QStringLiteral("question_item"));
        item->setTitleText(question.title);
        item->setContentText(question.content);
        item->loadImage(question.img);
        m_list->addWidget(item);
        connect(item, &CExpandContractWidget::sigExpandContract, this, [this, item](bool expand) {
            if (expand)
                expandAndcontractWidget(item);
            else
                item->expandContractWidget(false);
        });
        connect(item, &CExpandContractWidget::sigFeedback, this, [](int id, bool useful) {
            if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
                request->lessonHelpFeedback(id, useful);
        });
    }
    m_list->addStretch(2);
    area->setWidget(areaWidget);
    content->addWidget(area);
    main->addLayout(content, 1);
    main->addWidget(DeviceCheckStyle::label(this, QStringLiteral("bottom_separator"), QString()));

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    bottom->addStretch();
    m_online = wayButton(this, QStringLiteral("online_help"), 0xE707, tr("Online"));
    QLabel* separator = DeviceCheckStyle::label(this, QStringLiteral("separator_label"), QString());
    if (core->isAiLesson()) {
        m_online->hide();
        separator->hide();
    } else {
        bottom->addWidget(m_online);
        bottom->addStretch();
        bottom->addWidget(separator);
        bottom->addStretch();
    }
    auto* deviceWidget = new QWidget(this);
    deviceWidget->setObjectName(QStringLiteral("device_info_widget"));
    auto* deviceRow = new QHBoxLayout(deviceWidget);
    deviceRow->setContentsMargins(0, 0, 0, 0);
    deviceRow->setSpacing(4);
    m_deviceInfo = wayButton(deviceWidget, QStringLiteral("device_info"), 0xE703, tr("Device Info"));
    m_errorMark = DeviceCheckStyle::label(deviceWidget, QStringLiteral("device_error_label"), QString(QChar(0xE6FF)));
    IconGlyph::apply(m_errorMark, 16);
    m_errorMark->hide();
    deviceRow->addWidget(m_deviceInfo);
    deviceRow->addWidget(m_errorMark);
    deviceRow->addStretch();
    bottom->addWidget(deviceWidget);
    bottom->addStretch();
    auto* bottomBox = new QWidget(this);
    bottomBox->setFixedHeight(56);
    bottomBox->setLayout(bottom);
    main->addWidget(bottomBox);

    connect(close, &QPushButton::clicked, this, &FormCommonQuestion::sigClose);
    connect(m_online, &QPushButton::clicked, this, [this] { emit sigGotoOnlineHelp(isDeviceNormal()); });
    connect(m_deviceInfo, &QPushButton::clicked, this, &FormCommonQuestion::sigGotoDeviceInfo);
    connect(m_check, &CHelpSelfCheck::sigResult, this, &FormCommonQuestion::onResult);
}

FormCommonQuestion::~FormCommonQuestion()
{
    stopDetect();
}

void FormCommonQuestion::startDetect()
{
    m_check->start();
}

void FormCommonQuestion::stopDetect()
{
    m_check->stop();
}

void FormCommonQuestion::setDeviceInfoErrorTipVisible(bool visible)
{
    m_errorMark->setVisible(visible);
}

bool FormCommonQuestion::isDeviceNormal() const
{
    return m_check->isDeviceNormal();
}

QList<CExpandContractWidget*> FormCommonQuestion::items() const
{
    QList<CExpandContractWidget*> found;
    for (int i = 0; i < m_list->count(); ++i)
        if (auto* item = qobject_cast<CExpandContractWidget*>(m_list->itemAt(i)->widget()))
            found.append(item);
    return found;
}

void FormCommonQuestion::expandAndcontractWidget(CExpandContractWidget* item)
{
    for (CExpandContractWidget* other : items())
        if (other->isExpand())
            other->expandContractWidget(false);
    item->expandContractWidget(true);
}

void FormCommonQuestion::onResult()
{
    if (CYqYavCore::instance()->isSelfStudent() && m_check->isComplete())
        setDeviceInfoErrorTipVisible(!m_check->isDeviceNormal());
}

void FormCommonQuestion::paintEvent(QPaintEvent*)
{
    HelpCenterStyle::paintBackground(this);
}

void FormCommonQuestion::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    HelpCenterStyle::roundCorners(this);
}
