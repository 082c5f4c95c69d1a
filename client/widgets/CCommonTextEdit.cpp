/*
 * Enforces the character limit after the fact: each text change runs onTextChanged(), which cuts
 * the excess, refreshes the counter label and reports when the text crosses the minimum. Cutting
 * sets the text again and so re-enters the same slot before the outer call goes on.
 */
#include "CCommonTextEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

CCommonTextEdit::CCommonTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    // The layout lies over the editor itself; its stretch pushes the counter down into the corner.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 6, 4);
    row->setSpacing(0);
    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("count_label"));
    m_countLabel->setText(QStringLiteral("0/%1").arg(m_maximumCount));
    row->addWidget(m_countLabel, 0, Qt::AlignRight | Qt::AlignBottom);
    layout->addLayout(row);

    connect(this, &QTextEdit::textChanged, this, &CCommonTextEdit::onTextChanged);
    init();
}

CCommonTextEdit::~CCommonTextEdit()
{
    // The editor's teardown may still change the text: the count is this class's, gone by then.
    disconnect(this, &QTextEdit::textChanged, this, &CCommonTextEdit::onTextChanged);
}

void CCommonTextEdit::init()
{
    verticalScrollBar()->hide();
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::NoContextMenu);
    moveCursor(QTextCursor::End);
}

void CCommonTextEdit::updateCharacterCount()
{
    const bool blocked = m_countLabel->blockSignals(true);
    m_countLabel->setText(QStringLiteral("%1/%2").arg(m_currentCount).arg(m_maximumCount));
    m_countLabel->blockSignals(blocked);
}

void CCommonTextEdit::setCurCharacterCount(int count)
{
    m_currentCount = count;
    updateCharacterCount();
}

void CCommonTextEdit::setLimitCount(int minimum, int maximum)
{
    // Stores the limits only; the text and the counter label are brought in line at the next text
    // change.
    setMinimumCount(minimum);
    setMaximumCount(maximum);
}

QString CCommonTextEdit::counterText() const
{
    return m_countLabel->text();
}

void CCommonTextEdit::onTextChanged()
{
    QString text = toPlainText();
    int n = text.size();
    if (n > m_maximumCount) {
        const int p = textCursor().position();
        // Cuts the excess just before the cursor, where typed or pasted text ends. With a limit of
        // 50, 53 characters and the cursor at 20, start is 17 and characters 17 to 19 go.
        const int start = p + m_maximumCount - n;
        if (start >= 0)
            text.remove(start, n - m_maximumCount);
        else
            text = text.left(qMax(0, p + m_maximumCount));
        setPlainText(text); // notifies again; that round finds the text within the limit
        if (start >= 0 && start <= toPlainText().size()) {
            // setPlainText() sends the cursor to the beginning, so it is put back where the cut
            // was made.
            QTextCursor cursor = textCursor();
            cursor.setPosition(start);
            setTextCursor(cursor);
        }
        n = toPlainText().size();
    }
    setCurCharacterCount(n);
    // Reports crossings only: with a minimum of 5, going from 4 to 5 characters sends false and
    // going back to 4 sends true. The flag changes before the signal, so the outer call after a
    // cut does not report the same crossing again.
    if (n > 0 && m_empty && n >= m_minimumCount) {
        m_empty = false;
        emit sigStateChanged(false);
    } else if (!m_empty && n < m_minimumCount) {
        m_empty = true;
        emit sigStateChanged(true);
    }
}
