/*
 * Helpers without state of their own: the classroom window and the theme are read from CYqYavCore
 * at each call. A returned window or style string is therefore a snapshot, to be fetched again
 * when needed.
 */
#include "GroupRoomUi.h"

#include "CYqYavCore.h"
#include "YqTrackAgent.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

namespace GroupRoomUi {

QWidget* currentWindow()
{
    return CYqYavCore::instance()->classroomWindow.data();
}

void track(const QString& eventId)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(eventId, QStringLiteral("0000"));
}

void makeFlat(QPushButton* button)
{
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
}

void addShadow(QWidget* widget, int blur)
{
    // The widget takes ownership of the effect. It can hold one at a time, so a second call
    // replaces and deletes the first.
    auto* shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 50));
    shadow->setBlurRadius(blur);
    widget->setGraphicsEffect(shadow);
}

// Qt does not draw the style-sheet background of a custom QWidget subclass by itself. The painter
// opens on the widget, so call this from its paintEvent.
void paintStyled(QWidget* widget)
{
    QStyleOption option;
    option.initFrom(widget);
    QPainter painter(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
}

QString scrollBarStyle()
{
    const bool dark = CYqYavCore::instance()->appConfig.appTheme.darkStyle;
    const QString handle = dark ? QStringLiteral("rgba(255, 255, 255, 0.2)") : QStringLiteral("rgba(0, 0, 0, 0.2)");
    // Equal minimum and maximum heights ask for a 50 px handle whatever the list's length. Both
    // placeholders get the same colour, so hovering changes nothing.
    return QStringLiteral("QScrollBar:vertical{max-width:5px; min-width:5px; border-style:solid; border-width:0px; "
                          "background-color:transparent;}"
                          "QScrollBar::handle:vertical{width:5px; min-height:50px; max-height:50px; border-radius:2px; "
                          "padding:0px; margin:0px; background:%1;}"
                          "QScrollBar::handle:vertical:hover{background:%2;}"
                          "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical{background:transparent;}"
                          "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical{height:0px;}")
        .arg(handle, handle);
}

} // namespace GroupRoomUi
