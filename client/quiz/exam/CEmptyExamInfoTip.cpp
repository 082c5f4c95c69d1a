/*
 * Shows a picture over a line of text, centred by equal stretches above and below. The constructor
 * registers the resources, builds both labels and applies the style sheet. After that setTipText
 * and tipText work on the text label alone, and paintEvent draws the background that the style
 * sheet picks by the isTrans property.
 */
#include "CEmptyExamInfoTip.h"

#include "ExamResources.h"

#include <QVariant>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

const char kStyle[] = R"(
CEmptyExamInfoTip[isTrans="false"] { background: rgba(255, 255, 255, 0.04); }
CEmptyExamInfoTip[isTrans="true"] { background: transparent; }
QLabel#no_info_tip_text { font-size: 12px; color: rgba(255, 255, 255, 0.8); background: transparent; }
QLabel#no_info_tip_image { background: transparent; }
)";

} // namespace

CEmptyExamInfoTip::CEmptyExamInfoTip(QWidget* parent)
    : QWidget(parent)
{
    // Must come before the pixmap is loaded: the :/res path finds nothing until the resources are
    // registered.
    initExamResources();
    // Set before the style sheet, so that one of the two isTrans rules matches from the start. A
    // later change needs a repolish to show.
    setProperty("isTrans", false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("no_info_tip_image"));
    m_image->setFixedSize(118, 98);
    m_image->setScaledContents(true);
    m_image->setPixmap(QPixmap(QStringLiteral(":/res/images/exam/no_record.png")));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("no_info_tip_text"));
    m_text->setAlignment(Qt::AlignHCenter);
    m_text->setWordWrap(false);
    // Text from the owner only, never rich text.
    m_text->setTextFormat(Qt::PlainText);
    layout->addStretch();
    layout->addWidget(m_image, 0, Qt::AlignHCenter);
    layout->addWidget(m_text, 0, Qt::AlignHCenter);
    layout->addStretch();
    setStyleSheet(QLatin1String(kStyle));
}

void CEmptyExamInfoTip::setTipText(const QString& text)
{
    const bool blocked = m_text->blockSignals(true);
    m_text->setText(text);
    m_text->blockSignals(blocked);
}

QString CEmptyExamInfoTip::tipText() const
{
    return m_text->text();
}

// A QWidget subclass gets no style sheet background unless it draws PE_Widget itself.
void CEmptyExamInfoTip::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
