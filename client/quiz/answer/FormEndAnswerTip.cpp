/*
 * Builds a one-line strip of icon, wrapped hint text and close button, all in the constructor;
 * afterwards only the close button acts, by hiding the strip.
 */
#include "FormEndAnswerTip.h"

#include "AnswerResources.h"
#include "AnswerStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const char* const kStyle = R"(
FormEndAnswerTip { background: rgba(79, 121, 219, 0.18); border-radius: 4px; }
QLabel#tip_icon { background: transparent; }
QLabel#tip_content { background: transparent; font-size: 11px; color: rgba(255, 255, 255, 0.8); }
QPushButton#close_button { background: transparent; border: none; color: rgba(255, 255, 255, 0.6); }
QPushButton#close_button:hover { color: #FFFFFF; }
)";

} // namespace

FormEndAnswerTip::FormEndAnswerTip(QWidget* parent)
    : QWidget(parent)
{
    // Comes before the icon is loaded from its ":/res" path below; keep this order.
    initAnswerResources();
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("tip_icon"));
    m_icon->setFixedSize(16, 16);
    m_icon->setScaledContents(true);
    m_icon->setPixmap(QPixmap(QStringLiteral(":/res/images/answer_question/tip.png")));
    m_content = new QLabel(
        tr("End of answer, click \"Publish Answer\" to show analysis card on the student side.Please click \"Hide "
           "Answer\" to close the answer sheet."),
        this);
    m_content->setObjectName(QStringLiteral("tip_content"));
    m_content->setWordWrap(true);
    m_close = answerstyle::iconButton(QChar(0xE70C), 12, QSize(16, 16), "close_button", this);
    // Hides without deleting, so the owner can show the same strip again.
    connect(m_close, &QPushButton::clicked, this, &QWidget::hide);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 6, 2);
    layout->setSpacing(6);
    layout->addWidget(m_icon, 0, Qt::AlignVCenter);
    // The text alone has a stretch factor, so it takes the spare width and wraps while icon and
    // button keep their size.
    layout->addWidget(m_content, 1);
    layout->addWidget(m_close, 0, Qt::AlignVCenter);
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // gives it.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(kStyle));
}
