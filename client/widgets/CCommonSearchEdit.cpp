/*
 * Assembles the search field by laying a glyph and a clear button over a QLineEdit, inside the
 * line edit's own layout. Text changes from typing, setText() or the clear button all arrive
 * through QLineEdit::textChanged, which updates the button's visibility and then emits
 * searchTextChanged. Focus changes are picked up by the event filter, since QLineEdit has no
 * signals for them.
 */
#include "CCommonSearchEdit.h"

#include "IconGlyph.h"
#include "YavClientGlobal.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>

CCommonSearchEdit::CCommonSearchEdit(int fontSize, QWidget* parent)
    : QWidget(parent)
    , m_fontSize(fontSize)
{
    setFocusPolicy(Qt::StrongFocus);
    YavClientGlobal::initIconFont();

    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setFixedHeight(24);
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("fusion"))) {
        fusion->setParent(m_lineEdit);
        m_lineEdit->setStyle(fusion);
    }
    m_lineEdit->setPlaceholderText(tr("search student"));
    m_lineEdit->installEventFilter(this);

    m_searchGlyph = new QLabel(m_lineEdit);
    // The fixed height set above already applies here, so the glyph gets a square of 24 by 24
    // pixels.
    m_searchGlyph->setFixedWidth(m_lineEdit->height());
    // Lets a click on the glyph reach the line edit beneath, so it places the cursor as a click on
    // the field would.
    m_searchGlyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_searchGlyph->setAlignment(Qt::AlignCenter);
    IconGlyph::apply(m_searchGlyph, fontSize + 2);
    // This code point lies in Unicode's private use area, where ordinary fonts have no agreed
    // picture; hence the icon font is set up first.
    m_searchGlyph->setText(QChar(0xE717));
    m_searchGlyph->setContentsMargins(0, 1, 0, 0);

    m_clearButton = new QPushButton(m_lineEdit);
    m_clearButton->setFixedWidth(18);
    m_clearButton->hide();
    // Without this, clicking the button could take the focus from the line edit and end the search
    // input.
    m_clearButton->setFocusPolicy(Qt::NoFocus);
    m_clearButton->setFlat(true);
    m_clearButton->setCursor(Qt::PointingHandCursor);
    IconGlyph::apply(m_clearButton, fontSize);
    m_clearButton->setText(QChar(0xE70F));
    m_clearButton->setContentsMargins(0, 1, 0, 0);
    connect(m_clearButton, &QPushButton::clicked, this, [this] {
        m_lineEdit->clear();
        m_clearButton->hide();
    });

    auto* inner = new QHBoxLayout(m_lineEdit);
    inner->setContentsMargins(4, 0, 5, 0);
    inner->setSpacing(0);
    inner->addWidget(m_searchGlyph);
    inner->addStretch();
    inner->addWidget(m_clearButton);
    // Keeps typed text from running under the overlaid children: at the right, the button's 18
    // pixels and the margin of 5 take 23 of the 26.
    m_lineEdit->setTextMargins(26, 0, 26, 0);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_lineEdit);

    m_lineEdit->setStyleSheet(QStringLiteral("QLineEdit {border:0px; border-radius:12px; background-color:rgba(255,255,255,0.1);"
                                             "color:rgba(255,255,255,0.8); font-size:%1px; font-weight:500; }")
                                  .arg(fontSize));
    m_searchGlyph->setStyleSheet(QStringLiteral("QLabel{color:rgba(255,255,255,0.3);font-weight:500;}"));
    m_clearButton->setStyleSheet(QStringLiteral("QPushButton{color:rgba(255,255,255,0.8);font-weight:500;}"));

    connect(m_lineEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_clearButton->setVisible(!t.isEmpty());
        emit searchTextChanged(t);
    });
    connect(m_lineEdit, &QLineEdit::returnPressed, this, [this] {
        // Moves the focus from the line edit to this widget, so in an active window searchFocusOut
        // is sent before searchReturnPressed.
        setFocus(Qt::OtherFocusReason);
        emit searchReturnPressed();
    });
}

CCommonSearchEdit::~CCommonSearchEdit()
{
    // The line edit is a child and outlives this destructor body; detaching the filter stops its
    // last events from coming here.
    if (m_lineEdit)
        m_lineEdit->removeEventFilter(this);
}

void CCommonSearchEdit::setPlaceholderText(const QString& text)
{
    m_lineEdit->setPlaceholderText(text);
}

void CCommonSearchEdit::setText(const QString& text)
{
    m_lineEdit->setText(text);
}

QString CCommonSearchEdit::text() const
{
    return m_lineEdit ? m_lineEdit->text() : QString();
}

bool CCommonSearchEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Only watches: the event goes on to the line edit, which has not yet handled the focus change
    // when these signals are sent.
    if (watched == m_lineEdit) {
        if (event->type() == QEvent::FocusIn)
            emit searchFocusIn();
        else if (event->type() == QEvent::FocusOut)
            emit searchFocusOut();
    }
    return QWidget::eventFilter(watched, event);
}
