#include "CGuidePageWidget.h"

#include "CGuideTipMessage.h"
#include "CMaskWidget.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "ToolBarFrame.h"
#include "YavClientGlobal.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {
const QString kLabelStyle = QStringLiteral(
    "QLabel#tool_bar_label{background-color:rgb(92,92,92);border-radius:4px;font-size:12px;font-weight:500;"
    "color:rgba(255,255,255,0.8);}");

QLabel* makeToolBarLabel(QWidget* page, const QString& text)
{
    auto* label = new QLabel(text, page);
    label->setObjectName(QStringLiteral("tool_bar_label"));
    label->setFixedSize(54, 26);
    label->setFocusPolicy(Qt::NoFocus);
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

struct TipLook {
    QSize size;
    QString content;
    QString button;
    QPoint arrowStart;
    ArrowAlign arrowSide;
};

// A new tip in place of the page's previous one, so a step shown again shows one tip; its button
// emits the page's sigOkClicked.
template <class Page>
CGuideTipMessage* replaceTip(QPointer<CGuideTipMessage>& tip, Page* page, const TipLook& look)
{
    delete tip.data();
    tip = new CGuideTipMessage(page);
    tip->setFixedSize(look.size);
    tip->setTipContent(look.content);
    tip->setTipButtonText(look.button);
    tip->setStartPos(look.arrowStart.x(), look.arrowStart.y());
    tip->setArrowLayout(look.arrowSide);
    QObject::connect(tip, &CGuideTipMessage::sigTipButtonClicked, page, &Page::sigOkClicked);
    return tip;
}

void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}
}

CGuidePageToolButton::CGuidePageToolButton(QWidget* parent) : QWidget(parent)
{
    setFixedSize(48, 48);
    YavClientGlobal::initIconFont();
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("icon_label"));
    IconGlyph::apply(m_icon, 20);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("text_label"));
    m_text->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 3, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_icon, 0, Qt::AlignHCenter);
    layout->addWidget(m_text, 0, Qt::AlignHCenter);
    setProperty("state", QStringLiteral("0"));
    setStyleSheet(QStringLiteral(
        "CGuidePageToolButton{background:transparent;border:none;}"
        "CGuidePageToolButton[state=\"1\"]{border:1px solid #6CACF5;border-radius:4px;}"
        "QLabel#icon_label{color:rgba(255,255,255,0.8);}"
        "QLabel#text_label{color:rgba(255,255,255,0.8);font-size:12px;font-weight:500;}"));
}

void CGuidePageToolButton::setIconAndText(const QChar& glyph, const QString& text)
{
    m_icon->setText(QString(glyph));
    m_text->setText(text);
}

QString CGuidePageToolButton::text() const { return m_text->text(); }

void CGuidePageToolButton::updateButtonStatus(bool highlighted)
{
    setProperty("state", highlighted ? QStringLiteral("1") : QStringLiteral("0"));
    repolish(this);
}

void CGuidePageToolButton::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

CToolBarGuidePage::CToolBarGuidePage(QWidget* parent) : QWidget(parent)
{
    if (parent)
        setFixedSize(parent->size());
    setStyleSheet(kLabelStyle);
    makeLabel();
}

void CToolBarGuidePage::makeLabel()
{
    if (!m_label)
        m_label = makeToolBarLabel(this, tr("Tool Bar"));
}

void CToolBarGuidePage::moveGuideToolPanel(const QPoint& anchor)
{
    makeLabel();
    m_label->move(anchor.x() - m_label->width() / 2, anchor.y());
    m_label->show();
    CGuideTipMessage* tip = replaceTip(m_tip, this, {QSize(300, 110), tr("[toolbar] move here, mouse click the toolbar to view all classroom tools"),
                                                     tr("Ok"), QPoint(145, 0), ArrowBottom});
    tip->move(anchor.x() - tip->width() / 2, anchor.y() - tip->height() - 6);
    tip->show();
}

CAnswerGuidePage::CAnswerGuidePage(QWidget* parent) : QWidget(parent)
{
    if (parent)
        setFixedSize(parent->size());
    setStyleSheet(kLabelStyle
                  + QStringLiteral("QWidget#tool_bar_guide_page{background-color:#454545;border-radius:4px;}"
                                   "QLabel#title_label{font-size:14px;font-weight:500;color:white;min-height:20px;max-height:20px;}"
                                   "QLabel#head_separator{background-color:rgba(255,255,255,0.1);}"));
    makeLabel();
    makeToolBar();
}

CAnswerGuidePage::~CAnswerGuidePage()
{
    if (m_label)
        m_label->deleteLater();
    if (m_toolBar)
        m_toolBar->deleteLater();
}

void CAnswerGuidePage::makeLabel()
{
    if (!m_label)
        m_label = makeToolBarLabel(this, tr("Tool Bar"));
}

void CAnswerGuidePage::makeToolBar()
{
    if (m_toolBar)
        return;
    const bool tutor = CYqYavCore::instance()->isSelfTutor();
    m_toolBar = new QWidget(this);
    m_toolBar->setObjectName(QStringLiteral("tool_bar_guide_page"));
    m_toolBar->setAttribute(Qt::WA_StyledBackground);
    m_toolBar->setFixedSize(tutor ? 244 : 300, 160);

    QGridLayout* grid = buildToolBarFrame(m_toolBar, tr("Tool Bar"), 5, 3);

    struct Cell {
        const char* text;
        ushort glyph;
        int teacherRow, teacherColumn, tutorRow, tutorColumn; // -1: not shown
    };
    static const Cell cells[] = {
        {QT_TR_NOOP("Muster Roster"), 0xE680, 0, 0, 0, 0},
        {QT_TR_NOOP("Timer"), 0xE6E6, 0, 1, 0, 1},
        {QT_TR_NOOP("Random Selection"), 0xE706, 0, 2, 0, 2},
        {QT_TR_NOOP("Competitive Answer"), 0xE6FE, 0, 3, 0, 3},
        {QT_TR_NOOP("Send RedPackets"), 0xE67A, 0, 4, -1, -1},
        {QT_TR_NOOP("Answer Tool"), 0xE72A, 1, 0, 1, 0},
        {QT_TR_NOOP("Classroom Exam"), 0xE6F8, 1, 1, -1, -1},
        {QT_TR_NOOP("Goods Window"), 0xE6E8, 1, 2, 1, 1},
        {QT_TR_NOOP("Little Black Board"), 0xE713, 1, 3, 1, 2},
    };
    for (const Cell& cell : cells) {
        const int row = tutor ? cell.tutorRow : cell.teacherRow;
        const int column = tutor ? cell.tutorColumn : cell.teacherColumn;
        if (row < 0)
            continue;
        auto* button = new CGuidePageToolButton(m_toolBar);
        button->setIconAndText(QChar(cell.glyph), tr(cell.text));
        if (qstrcmp(cell.text, "Answer Tool") == 0)
            button->updateButtonStatus(true);
        grid->addWidget(button, row, column);
    }
    m_toolBar->hide();
}

void CAnswerGuidePage::moveGuideToolPanel(const QPoint& anchor)
{
    makeLabel();
    makeToolBar();
    m_label->move(anchor);
    m_label->show();
    m_toolBar->move(anchor.x(), anchor.y() - m_toolBar->height() - 6);
    m_toolBar->show();
    CGuideTipMessage* tip = replaceTip(
        m_tip, this,
        {QSize(310, 110), tr("[answer machine] move to this place. After using the answering machine, remember to finish answering"),
         tr("I Known"), QPoint(0, 70), ArrowRight});
    tip->move(anchor.x() - tip->width() + 6, anchor.y() - tip->height() - 6);
    tip->show();
}

CGuidePageWidget::CGuidePageWidget(QVector<QPoint> points, QWidget* parent)
    : QWidget(new CMaskWidget(parent, 0)), m_points(std::move(points))
{
    auto* mask = static_cast<CMaskWidget*>(parentWidget());
    if (parent) {
        setFixedSize(parent->width(), parent->height());
        move(parent->mapToGlobal(QPoint(0, 0)));
    }
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    mask->installWidget(this);

    m_layout = new QStackedLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_toolBarPage = new CToolBarGuidePage(this);
    m_answerPage = new CAnswerGuidePage(this);
    m_layout->addWidget(m_toolBarPage);
    m_layout->addWidget(m_answerPage);
    m_layout->setCurrentIndex(0);
    connect(m_toolBarPage, &CToolBarGuidePage::sigOkClicked, this, &CGuidePageWidget::showAnswerMachineGuide);
    connect(m_answerPage, &CAnswerGuidePage::sigOkClicked, this, &CGuidePageWidget::endGuide);
}

int CGuidePageWidget::currentStep() const
{
    return m_layout ? m_layout->currentIndex() : -1;
}

void CGuidePageWidget::beginGuide()
{
    if (m_layout && m_toolBarPage && !m_points.isEmpty()) {
        m_layout->setCurrentIndex(0);
        m_toolBarPage->moveGuideToolPanel(mapFromGlobal(m_points.at(0)));
        m_toolBarPage->show();
    } else {
        close();
    }
    CYqYavCore::instance()->setShowGuidePage(false);
}

void CGuidePageWidget::showAnswerMachineGuide()
{
    if (m_layout && m_answerPage && m_points.size() >= 2) {
        m_layout->setCurrentIndex(1);
        m_answerPage->moveGuideToolPanel(mapFromGlobal(m_points.at(1)));
        m_answerPage->show();
    } else {
        close();
    }
}

void CGuidePageWidget::endGuide()
{
    close();
}
