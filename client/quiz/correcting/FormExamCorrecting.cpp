/*
 * Lays out the window that lists a question's students, with a title, a published note, three
 * totals and a table that shares its place with an empty tip. Data arrives by two separate paths:
 * setBlankAnswerInfo fills the head and the totals, and updateExamDataInfo fills the table or
 * switches to the tip. Neither path touches the other's widgets, so they can be called in either
 * order. The rows and paging are left to CExamDataInfo.
 */
#include "FormExamCorrecting.h"

#include "CEmptyExamInfoTip.h"
#include "CExamDataInfo.h"
#include "CorrectingLook.h"
#include "ExamStyle.h"
#include "IconGlyph.h"

#include <QVariant>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The two isPublished rules compare the property's text, so setSubTitleLabel has to store a bool
// that reads as "true" or "false". CExamDataInfo is matched by its class name and the other named
// widgets by object name, including some that the table and its rows create, such as
// operate_button.
const char kStyle[] = R"(
QWidget#main_widget { background: rgba(69, 69, 69, 1); border-radius: 8px; }
QLabel { background: transparent; color: #FFFFFF; font-size: 13px; }
QLabel#title_label { font-size: 16px; font-weight: 500; }
QLabel#sub_title_label { font-size: 12px; }
QLabel#sub_title_label[isPublished="true"] { color: #EF4F4C; }
QLabel#sub_title_label[isPublished="false"] { color: rgba(255, 255, 255, 0.5); }
QLabel#head_separator { min-height: 1px; max-height: 1px; background: rgba(255, 255, 255, 0.1); }
QPushButton#close_button { border: none; background: transparent; color: rgba(255, 255, 255, 0.6); }
QPushButton#close_button:hover { color: #FFFFFF; }
CExamDataInfo { background: rgba(255, 255, 255, 0.04); border-radius: 4px; }
QLabel#header_label { font-size: 12px; color: rgba(255, 255, 255, 0.6); }
QListWidget#exam_data_view { background: transparent; border: none; outline: none; }
QListWidget#exam_data_view::item { background: transparent; }
QPushButton#operate_button { border: none; background: transparent; color: #1D91FC; font-size: 12px; }
QPushButton#prev_page, QPushButton#next_page { border: none; background: transparent; color: #FFFFFF; min-width: 20px; }
QPushButton#prev_page:disabled, QPushButton#next_page:disabled { color: rgba(255, 255, 255, 0.3); }
QLabel#exam_page { font-size: 12px; color: rgba(255, 255, 255, 0.6); }
QScrollBar:vertical { width: 6px; background: transparent; }
QScrollBar::handle:vertical { background: rgba(255, 255, 255, 0.2); border-radius: 3px; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
)";

QLabel* countLabel(QWidget* parent)
{
    // The count reads 0 until updateCountInfo sets the real number.
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(QStringLiteral("count_label"));
    return label;
}

} // namespace

FormExamCorrecting::FormExamCorrecting(QWidget* parent)
    : QWidget(parent)
{
    QWidget* main = correctingcounts::buildFrame(this);
    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 40);
    layout->setSpacing(0);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(20, 12, 20, 13);
    head->setSpacing(8);
    m_title = new QLabel(main);
    m_title->setObjectName(QStringLiteral("title_label"));
    m_title->setTextFormat(Qt::PlainText);
    m_subTitle = new QLabel(main);
    m_subTitle->setObjectName(QStringLiteral("sub_title_label"));
    // Set before the style sheet is applied, so the label matches the grey "false" rule from the
    // start; without the property neither rule would match.
    m_subTitle->setProperty("isPublished", false);
    auto* close = new QPushButton(QString(QChar(0xE70C)), main);
    close->setObjectName(QStringLiteral("close_button"));
    IconGlyph::apply(close, 16);
    close->setFlat(true);
    close->setFocusPolicy(Qt::NoFocus);
    close->setCursor(Qt::PointingHandCursor);
    head->addWidget(m_title);
    head->addWidget(m_subTitle);
    head->addStretch();
    head->addWidget(close);
    layout->addLayout(head);
    auto* separator = new QLabel(main);
    separator->setObjectName(QStringLiteral("head_separator"));
    layout->addWidget(separator);
    layout->addSpacing(20);

    auto* counts = new QHBoxLayout;
    counts->setSpacing(0);
    m_submitted = countLabel(main);
    m_corrected = countLabel(main);
    m_classTotal = countLabel(main);
    counts->addStretch();
    const struct {
        QString title;
        QLabel* count;
    } groups[] = {{tr("Submitted:"), m_submitted}, {tr("Corrected:"), m_corrected}, {tr("Class Total:"), m_classTotal}};
    bool first = true;
    for (const auto& group : groups) {
        // The gap goes in front of each group but the first: three groups get two gaps of 30 px,
        // and the stretches on both sides keep the whole line centred.
        if (!first)
            counts->addSpacing(30);
        first = false;
        counts->addWidget(new QLabel(group.title, main));
        counts->addWidget(group.count);
        counts->addWidget(new QLabel(tr("Ren"), main));
    }
    counts->addStretch();
    layout->addLayout(counts);
    layout->addSpacing(20);

    // The table keeps its own width, centred in the window.
    auto* stackBox = new QWidget(main);
    stackBox->setFixedWidth(390);
    // The tip and the table are created as children of main, but adding them to this layout moves
    // them under stackBox, so both take its width of 390.
    m_stack = new QStackedLayout(stackBox);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_emptyTip = new CEmptyExamInfoTip(main);
    m_emptyTip->setObjectName(QStringLiteral("empty_record_tip"));
    m_emptyTip->setTipText(tr("No exam data"));
    m_emptyTip->setProperty("isTrans", true);
    m_dataInfo = new CExamDataInfo(main);
    m_dataInfo->setObjectName(QStringLiteral("exam_data_info"));
    m_stack->addWidget(m_emptyTip);
    m_stack->addWidget(m_dataInfo);
    // The table is in front at first, before any reply; only a page without rows brings the tip
    // forward.
    m_stack->setCurrentWidget(m_dataInfo);
    layout->addWidget(stackBox, 0, Qt::AlignHCenter);
    // buildFrame sets the window to delete itself on close, so a pointer kept to it is invalid
    // after this button is used.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    setStyleSheet(QLatin1String(kStyle));
}

// A null info changes nothing. questionEnd decides the note under the title: true gives the red
// "published" text and false the grey one.
void FormExamCorrecting::setBlankAnswerInfo(BlankAnswerInfo* info)
{
    if (!info)
        return;
    setTitleLabel(info->title);
    setSubTitleLabel(info->questionEnd);
    updateCountInfo(*info);
}

void FormExamCorrecting::setTitleLabel(const QString& title)
{
    const bool blocked = m_title->blockSignals(true);
    m_title->setText(title);
    // Puts back the earlier blocking state instead of plain false, so a caller that had already
    // blocked the label's signals keeps them blocked.
    m_title->blockSignals(blocked);
}

void FormExamCorrecting::setSubTitleLabel(bool published)
{
    m_subTitle->setText(published ? tr("You can not correct for answer published")
                                  : tr("Students can view after pushlished with correct result"));
    // Qt does not evaluate style rules again when a dynamic property changes. Without the repolish
    // that follows, the text would change but keep the colour of the old state.
    m_subTitle->setProperty("isPublished", published);
    examstyle::repolish(m_subTitle);
}

void FormExamCorrecting::updateCountInfo(BlankAnswerInfo& info)
{
    m_submitted->setText(QStringLiteral("%1").arg(info.submitCount));
    m_corrected->setText(QStringLiteral("%1").arg(info.reviewedCount));
    m_classTotal->setText(QStringLiteral("%1").arg(info.allUserCount));
}

bool FormExamCorrecting::isEmptyTipShown() const
{
    return m_stack->currentWidget() == m_emptyTip;
}

// Takes the room's reply for one page; null is ignored. Both outcomes must reach the table,
// because it keeps a list of the pages it has asked for and an empty reply answers one of them
// too. If page 3 comes back empty, the table stays on its earlier page behind the tip, and the
// next reply with rows brings it to the front again.
void FormExamCorrecting::updateExamDataInfo(const ExamCorrectInfo* info)
{
    if (!info)
        return;
    if (info->pageData.isEmpty()) {
        m_dataInfo->pageRequestUnanswered(); // the rows and the page bar stay as they were
        m_stack->setCurrentWidget(m_emptyTip);
        return;
    }
    m_dataInfo->updateExamCorrectingDetails(*info);
    m_stack->setCurrentWidget(m_dataInfo);
}
