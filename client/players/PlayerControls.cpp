/*
 * Builds and updates the control row pieces of the players. The widgets get object names, by which
 * style sheets can address them; showTime() later replaces the text and width that timeLabel()
 * started with.
 */
#include "PlayerControls.h"

#include "CMediaSlider.h"
#include "IconGlyph.h"
#include "MediaPlayerTime.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

namespace playercontrols {

QPushButton* setUpGlyphButton(QPushButton* button, const QString& name, QChar glyph)
{
    button->setText(QString(glyph));
    button->setObjectName(name);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    // The players' glyphs show at 18 px (their style sheets used to enlarge the 14 px font).
    IconGlyph::apply(button, 18);
    return button;
}

CMediaSlider* progressSlider(const QString& name, QWidget* parent)
{
    auto* slider = new CMediaSlider(parent);
    slider->setObjectName(name);
    slider->setOrientation(Qt::Horizontal);
    slider->setMinimum(0);
    slider->setMaximum(0);
    slider->setCursor(Qt::PointingHandCursor);
    return slider;
}

QLabel* timeLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("time_label"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedWidth(75);
    return label;
}

// Example: played 70000 of 65000 ms is cut to 65000, so both halves show 65 seconds. An
// 11-character text such as "00:00/05:00" gets int(73.7) = 73 pixels.
void showTime(QLabel* label, qint64 playedMs, qint64 durationMs)
{
    // A negative duration becomes 0 first, because qBound needs an upper limit that is not below
    // the lower one.
    durationMs = qMax<qint64>(durationMs, 0);
    playedMs = qBound<qint64>(0, playedMs, durationMs);
    const QString text = media_player_time::secConvertToTime(media_player_time::milliSecondToSecond(playedMs))
                         + QLatin1Char('/')
                         + media_player_time::secConvertToTime(media_player_time::milliSecondToSecond(durationMs));
    // The label emits no signals of its own until this function returns.
    const QSignalBlocker blocker(label);
    label->setText(text);
    label->setFixedWidth(static_cast<int>(text.length() * 6.7));
}

// Call it from the widget's paintEvent(), the place where a QPainter may be opened on a widget.
void paintStyledBackground(QWidget* widget)
{
    QStyleOption option;
    option.initFrom(widget);
    QPainter painter(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
}

} // namespace playercontrols
