#pragma once
// What the palette tests share: the tool messages a panel sent, the analytics events it recorded,
// paint counts and pixels of a widget painted alone.
#include "TrackerQueue.h"
#include "TrackerTestAgent.h"
#include "WidgetTestKit.h"
#include "YqTrackAgent.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPainter>
#include <QStringList>
#include <QWidget>

namespace palettetest {

struct Sent {
    QString text;
    bool select = false;
};

// Every PaletteEventChanged of one panel, in order.
class MessageLog : public QObject
{
public:
    template <class Panel>
    explicit MessageLog(Panel* panel)
    {
        connect(panel, &Panel::PaletteEventChanged, this, [this](QString text, bool select) { sent.append({text, select}); });
    }
    QStringList texts() const
    {
        QStringList all;
        for (const Sent& s : sent)
            all.append(s.text);
        return all;
    }
    QList<bool> selects() const
    {
        QList<bool> all;
        for (const Sent& s : sent)
            all.append(s.select);
        return all;
    }
    QString last() const { return sent.isEmpty() ? QString() : sent.last().text; }
    void clear() { sent.clear(); }
    QList<Sent> sent;
};

using TrackerWire::startTracker;
using TrackerWire::takeEvents;

// One queued analytics event with its parameter map.
struct TrackedEvent {
    QString id;
    QMap<QString, QString> params;
};

// The events queued since the last call, in order; the queue is emptied.
inline QList<TrackedEvent> takeTrackedEvents()
{
    QList<TrackedEvent> events;
    for (const auto& row : TrackerWire::queued())
        events.append({row.event.eid, row.event.params});
    TrackerWire::drainStore();
    return events;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// What the widget paints (with its children when asked), on a transparent image of its size:
// no window background.
inline QImage paintAlone(QWidget* widget, bool withChildren = false)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), withChildren ? QWidget::DrawChildren : QWidget::RenderFlags());
    return image;
}

// The smallest rectangle holding every pixel that is not fully transparent.
inline QRect paintedArea(const QImage& image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                area |= QRect(x, y, 1, 1);
    return area;
}

// `text` equals the golden file `name`.json of `dir` byte for byte (YQ_UPDATE_GOLDEN=1 rewrites it).
inline bool matchesGolden(const QString& dir, const QString& name, const QString& text, QString* why)
{
    const QString path = QDir(dir).filePath(name + QStringLiteral(".json"));
    if (qEnvironmentVariableIntValue("YQ_UPDATE_GOLDEN") == 1) {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(text.toUtf8());
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("no golden file ") + path;
        return false;
    }
    const QByteArray golden = in.readAll();
    if (golden == text.toUtf8())
        return true;
    *why = QStringLiteral("differs from %1:\n--- sent\n%2\n--- golden\n%3").arg(path, text, QString::fromUtf8(golden));
    return false;
}

} // namespace palettetest

#include "CClearButton.h"
#include "CMultiSourceBtnV2.h"
#include "CMultiSourceButton.h"
#include "CRoundButton.h"
#include "ColorButton.h"

#include <QCheckBox>

namespace palettetest {

// A panel's own buttons, in the order the panel made them.
template <class Button>
QList<Button*> buttonsOf(QWidget* panel)
{
    return panel->findChildren<Button*>(QString(), Qt::FindDirectChildrenOnly);
}
inline QList<CRoundButton*> dots(QWidget* panel) { return buttonsOf<CRoundButton>(panel); }
inline QList<ColorButton*> colours(QWidget* panel) { return buttonsOf<ColorButton>(panel); }
inline QList<CMultiSourceButton*> options(QWidget* panel) { return buttonsOf<CMultiSourceButton>(panel); }
inline QList<CMultiSourceBtnV2*> strokeAndFill(QWidget* panel) { return buttonsOf<CMultiSourceBtnV2>(panel); }
inline QList<CClearButton*> clearButtons(QWidget* panel) { return buttonsOf<CClearButton>(panel); }
inline QCheckBox* markBox(QWidget* panel) { return panel->findChild<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly); }
// A colour is chosen by a click on its swatch.
inline void pickColour(QWidget* panel, int index) { colours(panel).at(index)->swatch()->click(); }
// Colour buttons whose badge shows, by index.
inline QList<int> badgesShown(QWidget* panel)
{
    QList<int> shown;
    const QList<ColorButton*> buttons = colours(panel);
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons.at(i)->badge()->isVisibleTo(panel))
            shown.append(i);
    return shown;
}

} // namespace palettetest
