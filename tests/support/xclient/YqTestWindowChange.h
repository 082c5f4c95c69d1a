#pragma once
// A window of two halves recorded while something happens to it: another X client's window
// lies on top of it, it moves partly off the screen, it gets wider. A window capture must show the
// window's own picture throughout: the left half green, the right half blue before the change and
// magenta after it (the window on top is red).
#include "xclient/YqXClient.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QWidget>

class YqTestHalvesWindow : public QWidget
{
public:
    static QColor left() { return QColor(0, 200, 0); }
    static QColor cover() { return QColor(230, 0, 0); }
    static QColor before() { return QColor(0, 0, 230); }
    static QColor after() { return QColor(220, 0, 220); }

    // Draws the right half in the colour after the change, and makes `change` ("covered",
    // "moved", "wider") with `other`. Empty when done, else why not.
    QString change(const QString& change, YqXClient& other)
    {
        m_right = after();
        update();
        if (change == QLatin1String("covered")) {
            // Over the left half and a strip of the right one.
            const QRect at = geometry();
            return other.open(QRect(at.x() - 10, at.y() - 10, at.width() * 5 / 8, at.height() + 20), cover().rgb() & 0xffffff);
        }
        // A window of its own, out of the way: the server's view of this one.
        const QString opened = other.open(QRect(0, 0, 1, 1));
        if (!opened.isEmpty())
            return opened;
        const auto seen = [&](const auto& done) { return QTest::qWaitFor(done, 5000) ? QString() : QStringLiteral("the X server did not see it"); };
        if (change == QLatin1String("moved")) {
            // Its lower right quarter off the screen.
            const QRect screen = this->screen()->geometry();
            move(screen.right() - width() / 2, screen.bottom() - height() / 2);
            return seen([&] { return other.geometry(quint32(winId())).topLeft() == pos(); });
        }
        const int wider = 2 * width();
        resize(wider, height());
        return seen([&] { return other.geometry(quint32(winId())).width() == wider; });
    }

    // Empty when the frames (in time order) show the window's own picture, before and after the
    // change, at least `each` of each, and at most one frame that is neither (the one the change
    // was drawn in); else what they show.
    static QString check(const QList<QImage>& frames, int each)
    {
        int seenBefore = 0;
        int seenAfter = 0;
        QStringList others;
        for (int i = 0; i < frames.size(); ++i) {
            // The middle of each half, away from the edge between them.
            const QColor l = frames[i].pixelColor(frames[i].width() / 4, frames[i].height() / 2);
            const QColor r = frames[i].pixelColor(frames[i].width() * 3 / 4, frames[i].height() / 2);
            seenBefore += distance(r, before()) < 90 ? 1 : 0;
            seenAfter += distance(r, after()) < 90 ? 1 : 0;
            if (distance(l, left()) >= 90 || (distance(r, before()) >= 90 && distance(r, after()) >= 90))
                others << QStringLiteral("%1: %2 %3").arg(i).arg(l.name(), r.name());
        }
        if (others.size() > 1)
            return QStringLiteral("frames that are not the window's: ") + others.join(QStringLiteral(", "));
        if (seenBefore < each || seenAfter < each)
            return QStringLiteral("%1 frames before the change, %2 after").arg(seenBefore).arg(seenAfter);
        return QString();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width() / 2, height()), left());
        painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), m_right);
    }

private:
    static int distance(const QColor& a, const QColor& b)
    {
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
    }

    QColor m_right = before();
};
