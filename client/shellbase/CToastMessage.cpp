/*
 * Shows two kinds of short-lived message as child widgets of a window: a typed toast that slides
 * in and out, and a plain dark label that appears and closes in place. Both static entry points
 * fall back to the active window, size the widget before placing it, and start a timer bound to
 * it. Closing deletes the widget, so a caller that keeps the returned pointer needs a QPointer or
 * must drop it in time.
 */
#include "CToastMessage.h"

#include "IconGlyph.h"
#include "WidgetFont.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QStyle>
#include <QTimer>

namespace {
// Indexed by the TipType value, so the order must follow the enum: TipError takes the first,
// TipWarning the last.
const QChar kGlyphs[] = {QChar(0xE700), QChar(0xE701), QChar(0xE702), QChar(0xE6FF)};
const QChar kUntypedGlyph(0xE6C5);
constexpr int kSlideMs = 500;

// The colours hang on the dynamic properties mtype and itype, whose values are the TipType
// numbers; a new type needs a rule here for both, and a glyph above.
const char kToastStyle[] =
    "CToastMessage { min-height: 30px; max-height: 30px; background: transparent; border: none; }"
    "QWidget#main_widget[mtype=\"0\"] { background-color: #FEF0F0; border: 1px solid #FFD6DE; border-radius: 4px; }"
    "QWidget#main_widget[mtype=\"1\"] { background-color: #F2F8FE; border: 1px solid #6FB2FF; border-radius: 4px; }"
    "QWidget#main_widget[mtype=\"2\"] { background-color: #EAF6EC; border: 1px solid #97DEA3; border-radius: 4px; }"
    "QWidget#main_widget[mtype=\"3\"] { background-color: #FFFBE6; border: 1px solid #FFE58F; border-radius: 4px; }"
    "QLabel#tip_icon { min-width: 16px; max-width: 16px; min-height: 16px; max-height: 16px;"
    " background: transparent; border: none; }"
    "QLabel#tip_icon[itype=\"0\"] { color: #EF4C4F; }"
    "QLabel#tip_icon[itype=\"1\"] { color: #6FB2FF; }"
    "QLabel#tip_icon[itype=\"2\"] { color: #24CD40; }"
    "QLabel#tip_icon[itype=\"3\"] { color: #FAAD14; }"
    "QLabel#tip_text { background: transparent; border: none; " YQ_UI_FONT_CSS
    " font-size: 14px; font-weight: 400; color: #666666; line-height: 20px; }";

const char kLabelStyle[] =
    "padding: 6px 15px 7px 15px; min-height: 17px; border-radius: 6px;"
    " background-color: rgba(0, 0, 0, 0.8); color: #ffffff; " YQ_UI_FONT_CSS
    " font-size: 12px; font-weight: 500; line-height: 17px; qproperty-alignment: AlignCenter;";

// Property selectors are evaluated when a widget is polished, not when the property changes.
// Without this round trip a toast would keep the colours of its former type.
void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}
} // namespace

CToastMessage::CToastMessage(const QString& text, QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // A QWidget subclass paints the background and border of its style sheet only with this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_frame = new QWidget(this);
    m_frame->setObjectName(QStringLiteral("main_widget"));
    m_frame->setAttribute(Qt::WA_StyledBackground);
    outer->addWidget(m_frame);
    auto* inner = new QHBoxLayout(m_frame);
    inner->setContentsMargins(10, 5, 10, 5);
    inner->setSpacing(5);
    m_icon = new QLabel(m_frame);
    m_icon->setObjectName(QStringLiteral("tip_icon"));
    // The glyph's font comes from the rule this puts into the label's own sheet; kToastStyle adds
    // the 16 px box and the colour.
    IconGlyph::apply(m_icon, 16);
    m_icon->setText(QString(kUntypedGlyph));
    m_icon->setProperty("itype", 0);
    m_text = new QLabel(m_frame);
    m_text->setObjectName(QStringLiteral("tip_text"));
    m_text->setTextFormat(Qt::PlainText); // the room's and the backend's messages among them
    m_text->setText(text);
    m_text->setWordWrap(false);
    inner->addWidget(m_icon);
    inner->addWidget(m_text);
    inner->addStretch();
    setStyleSheet(QLatin1String(kToastStyle));
}

void CToastMessage::updateTipInfo(TipType type)
{
    // The check keeps the array access in range. A value outside the enum leaves the present
    // glyph, and no coloured mtype rule matches it.
    if (type >= TipError && type <= TipWarning)
        m_icon->setText(QString(kGlyphs[type]));
    m_frame->setProperty("mtype", int(type));
    m_icon->setProperty("itype", int(type));
    repolish(m_frame);
    repolish(m_icon);
}

CToastMessage* CToastMessage::showMessage(const QString& text, TipType type, QWidget* parent, int msec,
                                          const QString& name)
{
    if (!parent)
        parent = QApplication::activeWindow();
    if (!parent)
        return nullptr;
    auto* toast = new CToastMessage(text, parent);
    toast->setMaximumWidth(640);
    if (!name.isEmpty())
        toast->setObjectName(name);
    toast->updateTipInfo(type);
    // The width and height used below are valid only after this, and it follows the type because
    // the glyph and the frame's style count in the size.
    toast->adjustSize();

    const QRect contents = parent->contentsRect();
    const int x = contents.center().x() - toast->width() / 2;
    const QPoint end(x, contents.top() + 10);
    // Puts the toast wholly above the parent's contents, where the parent clips it. For contents
    // of 800 x 600 at (0, 0) and a toast of 300 x 30, x is 399 - 150 = 249, the start is y = -40
    // and the end y = 10.
    const int startY = contents.top() - toast->height() - 10;
    toast->move(x, startY);
    toast->show();
    toast->raise();
    // With msec 3000 the toast arrives after 500 ms, rests until 3000 ms and closes at about 3500
    // ms.
    toast->showWithAnimation(end, startY);
    // The hold time counts from the start of the slide-in; the timer dies with the toast.
    QTimer::singleShot(msec, toast, [toast, startY] { toast->hideWithAnimation(toast->pos(), startY); });
    return toast;
}

void CToastMessage::showWithAnimation(const QPoint& endPos, int startY)
{
    auto* animation = new QPropertyAnimation(this, "pos", this);
    animation->setDuration(kSlideMs);
    animation->setEasingCurve(QEasingCurve::Linear);
    animation->setStartValue(QPoint(endPos.x(), startY));
    animation->setEndValue(endPos);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void CToastMessage::hideWithAnimation(const QPoint& startPos, int endY)
{
    auto* animation = new QPropertyAnimation(this, "pos", this);
    animation->setDuration(kSlideMs);
    animation->setEasingCurve(QEasingCurve::Linear);
    animation->setStartValue(startPos);
    animation->setEndValue(QPoint(startPos.x(), endY));
    // The close at the end of the slide is what deletes the toast, through WA_DeleteOnClose.
    connect(animation, &QPropertyAnimation::finished, this, &QWidget::close);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

CToastLabel::CToastLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    // Set before the text, so that markup in a message shows as typed characters.
    setTextFormat(Qt::PlainText);
    setText(text);
    setStyleSheet(QLatin1String(kLabelStyle));
}

namespace {
// `parent` is a reference to the caller's pointer: the active window chosen here is written back,
// because both showMessage() overloads read parent->contentsRect() afterwards.
CToastLabel* makeLabel(const QString& text, QWidget*& parent, const QString& name)
{
    if (!parent)
        parent = QApplication::activeWindow();
    if (!parent)
        return nullptr;
    auto* label = new CToastLabel(text, parent);
    label->setAttribute(Qt::WA_DeleteOnClose);
    label->setWordWrap(false);
    label->setMaximumWidth(640);
    if (!name.isEmpty())
        label->setObjectName(name);
    label->adjustSize();
    return label;
}

void showLabel(CToastLabel* label, const QPoint& at, int msec)
{
    label->move(at);
    label->show();
    label->raise();
    // The label is the timer's context object, so nothing is called if it was deleted earlier with
    // its parent.
    QTimer::singleShot(msec, label, &QWidget::close);
}
} // namespace

CToastLabel* CToastLabel::showMessage(const QString& text, QWidget* parent, int msec, const QString& name)
{
    CToastLabel* label = makeLabel(text, parent, name);
    if (!label)
        return nullptr;
    // Centres on both axes: contents of 800 x 600 at (0, 0) and a label of 200 x 30 give (299,
    // 284).
    const QRect contents = parent->contentsRect();
    showLabel(label,
              QPoint(contents.center().x() - label->width() / 2, contents.center().y() - label->height() / 2), msec);
    return label;
}

CToastLabel* CToastLabel::showMessage(const QString& text, QWidget* parent, const QRect& rect, int msec,
                                      const QString& name)
{
    CToastLabel* label = makeLabel(text, parent, name);
    if (!label)
        return nullptr;
    const QRect contents = parent->contentsRect();
    // `rect` is in the parent's coordinates and sets only the height; horizontally the label is
    // centred on the parent. A rect top of 500 and a label 30 high give y = 470, so the label ends
    // right at the rectangle.
    showLabel(label, QPoint(contents.center().x() - label->width() / 2, rect.top() - label->height()), msec);
    return label;
}
