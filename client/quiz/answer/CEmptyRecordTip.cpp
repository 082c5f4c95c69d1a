/*
 * Stacks a picture and a line of text, with a stretch above and below that keeps the pair in the
 * middle at any height.
 */
#include "CEmptyRecordTip.h"

#include "AnswerResources.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

const char* const kStyle = R"(
QLabel#tip_image { background: transparent; border: none; }
QLabel#tip_text { background: transparent; font-size: 12px; color: rgba(255, 255, 255, 0.4); }
)";

} // namespace

CEmptyRecordTip::CEmptyRecordTip(QWidget* parent)
    : QWidget(parent)
{
    initAnswerResources();
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("tip_image"));
    m_image->setFixedSize(118, 98);
    // Fits the picture to the fixed 118 x 98 label whatever its own size.
    m_image->setScaledContents(true);
    m_image->setPixmap(QPixmap(QStringLiteral(":/res/images/answer_question/no_answer_info.png")));
    m_text = new QLabel(tr("No answer record"), this);
    m_text->setObjectName(QStringLiteral("tip_text"));
    m_text->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addStretch();
    layout->addWidget(m_image, 0, Qt::AlignHCenter);
    layout->addWidget(m_text, 0, Qt::AlignHCenter);
    layout->addStretch();
    // A plain QWidget subclass doesn't draw a background from a style sheet without this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(kStyle));
}
