/*
 * Builds the styled parts of a dialog as children of the given parent, which owns and deletes
 * them. No signal is connected here, so the caller wires the buttons, and parts added to a parent
 * already on screen stay hidden until shown. Geometry is in the parent's coordinates.
 */
#include "YqDialogStyle.h"

#include "IconGlyph.h"

#include <QGraphicsDropShadowEffect>
#include <QPushButton>

namespace YqDialogStyle {

QWidget* makeBody(QWidget* parent, const QString& objectName, const QString& styleSheet, const QRect& geometry)
{
    auto* body = new QWidget(parent);
    // Named before the sheet is set, so a "#name" selector in it matches at once.
    body->setObjectName(objectName);
    body->setGeometry(geometry);
    body->setStyleSheet(styleSheet);
    auto* shadow = new QGraphicsDropShadowEffect(body);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(QStringLiteral("#515151")));
    shadow->setOffset(0, 0);
    // The body takes ownership of the effect and holds one at a time: setting another deletes the
    // shadow.
    body->setGraphicsEffect(shadow);
    return body;
}

QPushButton* makeButton(QWidget* parent, ButtonKind kind, const QString& text, const QRect& geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setStyleSheet(kind == Outline
                              ? QStringLiteral("QPushButton{border: 1px solid #F32735;border-radius:6px;"
                                               "background-color:#ffffff;font-size:14px;font-weight:500;color:#F32735;}")
                              : QStringLiteral("QPushButton{border-style:solid;border-width:0px;border-radius:6px;"
                                               "background-color:#F32735;font-size:14px;font-weight:500;color:#ffffff;}"
                                               "QPushButton:disabled{background-color:rgb(250,201,202);}"));
    button->setGeometry(geometry);
    // A click leaves the keyboard focus where it was, for example in a text field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton* makeCloseGlyph(QWidget* parent, const QString& styleSheet)
{
    auto* glyph = new QPushButton(parent);
    glyph->setGeometry(330, 10, 15, 15);
    glyph->setFocusPolicy(Qt::NoFocus);
    glyph->setCursor(Qt::PointingHandCursor);
    glyph->setStyleSheet(styleSheet);
    // Comes after the caller's sheet because it appends the icon font rule to the sheet it finds.
    IconGlyph::apply(glyph, 16);
    glyph->setText(QString(QChar(0xE653)));
    return glyph;
}

} // namespace YqDialogStyle
