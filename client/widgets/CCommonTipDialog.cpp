/*
 * Builds the dialog as a frameless tool window whose parent is a mask widget created for it. The
 * constructor makes the labels and buttons, connects the clicks and then applies the style sheet,
 * which finds the children by object name. Clicks are passed on as sigCancel and sigConfirm and
 * nothing more, so the code that opened the dialog decides what follows, closing included. The
 * background is painted by hand in paintEvent(), since a plain QWidget subclass does not draw its
 * style sheet background.
 */
#include "CCommonTipDialog.h"

#include "CMaskWidget.h"
#include "OutsideClose.h"
#include "WidgetFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

CCommonTipDialog::CCommonTipDialog(QWidget* parent)
    : QWidget(new CMaskWidget(parent, 0), Qt::Tool | Qt::FramelessWindowHint)
{
    if (auto* mask = qobject_cast<CMaskWidget*>(parentWidget()))
        mask->installWidget(this);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    // Leaves the corners outside the 10-pixel border radius see-through; the style sheet paints
    // the rest.
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing deletes the dialog, so it must be created with new and pointers to it must not be
    // used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    // Side margins of 30 leave 300 of the 360 pixels, enough for the message label's minimum width
    // of 276.
    layout->setContentsMargins(30, 20, 30, 20);
    layout->setSpacing(0);

    auto* pictureRow = new QHBoxLayout;
    pictureRow->setContentsMargins(0, 0, 0, 0);
    pictureRow->setSpacing(0);
    m_pixmapLabel = new QLabel(this);
    // The object names here and below are the style sheet's selectors in initStyle(); change both
    // together.
    m_pixmapLabel->setObjectName(QStringLiteral("tip_pixmap"));
    m_pixmapLabel->setAlignment(Qt::AlignHCenter);
    pictureRow->addStretch();
    pictureRow->addWidget(m_pixmapLabel);
    pictureRow->addStretch();

    m_tipLabel = new QLabel(this);
    m_tipLabel->setObjectName(QStringLiteral("tip_label"));
    // Shows markup in a message as literal characters instead of rendering it.
    m_tipLabel->setTextFormat(Qt::PlainText);
    m_tipLabel->setAlignment(Qt::AlignCenter);
    m_tipLabel->setWordWrap(true);

    m_cancelButton = new QPushButton(tr("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancel_button"));
    // Has no caption until setConfirmButtonText() is called.
    m_confirmButton = new QPushButton(this);
    m_confirmButton->setObjectName(QStringLiteral("confirm_button"));
    for (QPushButton* button : {m_cancelButton, m_confirmButton}) {
        button->setFlat(true);
        // Keeps the buttons out of the keyboard focus, so Tab does not reach them.
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
    }
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(20);
    // Stretches on both sides keep the buttons centred, also when one of them is hidden.
    buttonRow->addStretch();
    buttonRow->addWidget(m_cancelButton);
    buttonRow->addWidget(m_confirmButton);
    buttonRow->addStretch();

    layout->addLayout(pictureRow);
    layout->addSpacing(4);
    layout->addWidget(m_tipLabel);
    layout->addLayout(buttonRow);

    connect(m_cancelButton, &QPushButton::clicked, this, &CCommonTipDialog::sigCancel);
    connect(m_confirmButton, &QPushButton::clicked, this, &CCommonTipDialog::sigConfirm);
    // No close button: a close from outside cancels, or takes the only button there is.
    OutsideClose::pressButton(this, {m_cancelButton, m_confirmButton});
    initStyle();
    setFixedSize(360, 272);
}

void CCommonTipDialog::initStyle()
{
    // The font macro is joined to its neighbours as adjacent string literals, so it has to expand
    // to a literal.
    const QString text = QStringLiteral("font-size:16px;" YQ_UI_FONT_CSS "font-weight:700;line-height:22px;");
    // The one arg() call fills each %1, giving the message and both buttons the same font. The
    // class name in the selectors must match the C++ class, and the dialog size here must agree
    // with setFixedSize() in the constructor.
    setStyleSheet(QStringLiteral(
        "CCommonTipDialog{min-width:360px;max-width:360px;min-height:272px;max-height:272px;background:rgba(255,255,255,1);border:none;border-radius:10px;}"
        "CCommonTipDialog QLabel#tip_pixmap{min-width:200px;max-width:200px;min-height:100px;max-height:100px;background:transparent;}"
        "CCommonTipDialog QLabel#tip_label{%1min-width:276px;min-height:60px;max-height:60px;background:transparent;color:rgba(51,51,51,1);}"
        "CCommonTipDialog QPushButton#cancel_button{%1min-width:110px;max-width:110px;min-height:44px;max-height:44px;border-radius:22px;"
        "border:1px solid rgba(239,76,79,1);color:rgba(239,76,79,1);}"
        "CCommonTipDialog QPushButton#cancel_button:hover{border:1px solid rgba(239,76,79,0.79);color:rgba(239,76,79,0.79);}"
        "CCommonTipDialog QPushButton#cancel_button:pressed{border:1px solid rgba(229,47,51,1);}"
        "CCommonTipDialog QPushButton#confirm_button{%1min-width:110px;max-width:110px;min-height:44px;max-height:44px;"
        "background:rgba(239,76,79,1);color:rgba(255,255,255,1);border-radius:22px;}"
        "CCommonTipDialog QPushButton#confirm_button:hover{background:rgba(239,76,79,0.8);color:rgba(255,255,255,0.8);}"
        "CCommonTipDialog QPushButton#confirm_button:pressed{background:rgba(229,47,51,1);}")
                      .arg(text));
}

void CCommonTipDialog::setTipPixmap(const QString& path)
{
    // The label's own sheet takes precedence over the dialog's, so the size is repeated here;
    // border-image stretches the picture to 200 by 100 whatever its proportions.
    m_pixmapLabel->setStyleSheet(QStringLiteral("QLabel{min-width:200px;max-width:200px;min-height:100px;max-height:100px;border-image:url(%1);}").arg(path));
}

void CCommonTipDialog::setTipText(const QString& text)
{
    const bool blocked = m_tipLabel->blockSignals(true);
    m_tipLabel->setText(text);
    m_tipLabel->blockSignals(blocked);
}

void CCommonTipDialog::setTipLabelVisible(bool visible)
{
    // Hiding the message frees its place in the layout, but the dialog keeps its fixed size.
    m_tipLabel->setVisible(visible);
}

void CCommonTipDialog::setCancelButtonVisible(bool visible)
{
    m_cancelButton->setVisible(visible);
}

void CCommonTipDialog::setConfirmButtonText(const QString& text)
{
    m_confirmButton->setText(text);
}

void CCommonTipDialog::setConfirmButtonVisible(bool visible)
{
    m_confirmButton->setVisible(visible);
}

void CCommonTipDialog::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // PE_Widget draws the background, border and rounded corners from the style sheet; without it
    // the translucent window would show only its children.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
