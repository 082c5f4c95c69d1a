/*
 * Shows an option, a coloured dot and a count in a small frameless window. setOptionCount() fills
 * all three at once. The kind is stored only as the dot's isCorrect property, which the style
 * sheet selects the colour by and kind() reads back.
 */
#include "CAnswerOptionTip.h"

#include "AnswerStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVariant>
#include <QVBoxLayout>

namespace {

const char* const kStyle = R"(
QWidget#main_widget { background: rgba(0, 0, 0, 0.85); border-radius: 4px; }
QLabel#option_label, QLabel#option_count_label { background: transparent; font-size: 12px; color: #FFFFFF; }
QLabel#option_tip_label { border-radius: 5px; background: #4F79DB; }
QLabel#option_tip_label[isCorrect="1"] { background: #44D27D; }
QLabel#option_tip_label[isCorrect="2"] { background: #999999; }
)";

} // namespace

CAnswerOptionTip::CAnswerOptionTip(QWidget* parent)
    : QWidget(parent)
{
    // Qt::ToolTip makes this a top-level window even with a parent, so the parent's edges do not
    // clip it and its position is in screen coordinates.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    // Lets the corners outside the panel's 4 px rounding show what lies behind the window.
    setAttribute(Qt::WA_TranslucentBackground);
    // The inner margins and spacing take 5+5+2 = 12 px, which leaves 38 px for the two lines.
    setFixedHeight(50);
    setMinimumWidth(35);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("main_widget"));
    m_option = new QLabel(panel);
    m_option->setObjectName(QStringLiteral("option_label"));
    m_option->setTextFormat(Qt::PlainText);
    m_dot = new QLabel(panel);
    m_dot->setObjectName(QStringLiteral("option_tip_label"));
    // Half of 10 px is the 5 px radius in the style sheet, which makes the square a circle.
    m_dot->setFixedSize(10, 10);
    // "0" matches neither attribute rule, so the dot keeps the blue of the plain one.
    m_dot->setProperty("isCorrect", QStringLiteral("0"));
    m_count = new QLabel(panel);
    m_count->setObjectName(QStringLiteral("option_count_label"));
    m_count->setTextFormat(Qt::PlainText);

    auto* countRow = new QHBoxLayout;
    countRow->setContentsMargins(0, 0, 0, 0);
    countRow->setSpacing(4);
    countRow->addWidget(m_dot);
    // No stretch: an expanding layout would give the tip window 200 px at least.
    countRow->addWidget(m_count, 0, Qt::AlignLeft);

    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(5, 5, 5, 5);
    inner->setSpacing(2);
    inner->addWidget(m_option);
    inner->addLayout(countRow);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    setStyleSheet(QString::fromLatin1(kStyle));
}

void CAnswerOptionTip::setOptionCount(const QString& option, int count, int kind)
{
    m_option->setText(option);
    m_count->setText(QString::number(count));
    // Stored as text to match the quoted values in the selectors: 1 gives "1" and green, 2 gives
    // "2" and grey, other numbers blue. The repolish makes the new value take effect.
    m_dot->setProperty("isCorrect", QString::number(kind));
    answerstyle::repolish(m_dot);
}

QString CAnswerOptionTip::optionText() const
{
    return m_option->text();
}

QString CAnswerOptionTip::countText() const
{
    return m_count->text();
}

// Before the first setOptionCount() this is 0, from the constructor's "0".
int CAnswerOptionTip::kind() const
{
    return m_dot->property("isCorrect").toString().toInt();
}
