// Draws every frame of the classroom's and the video PK's pictures and animations with QPainter into
// <out>/<name>/frame_NNN.png and prints one manifest line per asset:
//   <kind png|gif|apng> <name> <delay ms> <plays, 0 forever> <destination below the repository>
// make_classroom_artwork.sh turns the frames into the files.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <list>
#include <string>
#include <vector>

namespace {

using Draw = std::function<void(QPainter&, qreal t, int frame)>;

// One row of the picture table. main calls draw once per frame on a clear canvas of the given size
// and prints the other fields as the manifest line. The text fields are borrowed pointers, so
// their strings must outlive the vector: literals do, and composed names are kept in static lists.
struct Asset {
    const char* kind;
    // Also the name of the frame folder, so it must be unique: two assets sharing a name would
    // overwrite each other's frames. It must hold no space either, as the manifest line is
    // separated by spaces.
    const char* name;
    QSize size;
    int frames;
    int delay;
    // Besides going into the manifest, this chooses the time scale in main: with 0 the last frame
    // stops short of t = 1, with any other value it lands on 1.
    int plays;
    const char* dest;
    Draw draw;
};

const QColor kRed(0xEF, 0x4C, 0x4F);
const QColor kGold(0xFF, 0xC2, 0x3D);
const QColor kGoldDeep(0xF0, 0x8A, 0x00);
const QColor kGreen(0x2A, 0xD7, 0x46);
const QColor kBlue(0x44, 0xB7, 0xFD);
const QColor kOrange(0xFF, 0x9B, 0x1A);

// Runs from 0 to 1 but overshoots on the way: at t = 0 the terms give 1 - 2.70158 + 1.70158 = 0,
// near t = 0.58 the value peaks at about 1.1, and at t = 1 it is exactly 1. Callers need room for
// the extra tenth.
qreal easeOutBack(qreal t)
{
    const qreal c1 = 1.70158, c3 = c1 + 1;
    return 1 + c3 * qPow(t - 1, 3) + c1 * qPow(t - 1, 2);
}

// The size is in pixels, not points, so the text keeps its proportion to the picture whatever
// resolution the platform reports. The family has to cover the Chinese labels drawn below; if it
// is not installed, Qt substitutes another and the pictures change.
QFont font(int px, bool bold)
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// Leaves the painter with no pen and with this brush. Some callers build on that: the group
// animation draws each body right after its head without setting a pen again.
void disc(QPainter& p, QPointF c, qreal r, const QBrush& brush)
{
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawEllipse(c, r, r);
}

// The highlight sits up and to the left of the centre: for r = 10 it is 3 left and 3 up, with a
// gradient radius of 14. The gradient uses the painter's coordinates, so the centre and radius
// passed in must be those of the shape to be filled.
QBrush goldBrush(QPointF c, qreal r)
{
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.4);
    g.setColorAt(0, QColor(0xFF, 0xE8, 0x8A));
    g.setColorAt(0.55, kGold);
    g.setColorAt(1, kGoldDeep);
    return g;
}

// Walks round the centre through 2 * points corners, even ones on the outer radius and odd ones on
// the inner. With 5 points the step is 36 degrees; subtracting a quarter turn puts the first tip
// at the top. The rotation is in radians, unlike the degrees of QPainter::rotate.
QPainterPath starPath(QPointF c, qreal outer, qreal inner, int points, qreal rotation)
{
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const qreal r = i % 2 ? inner : outer;
        const qreal a = rotation + M_PI * i / points - M_PI / 2;
        const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
        i ? path.lineTo(pt) : path.moveTo(pt);
    }
    path.closeSubpath();
    return path;
}

void star(QPainter& p, QPointF c, qreal outer, qreal inner, int points, qreal rotation, const QBrush& brush)
{
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(starPath(c, outer, inner, points, rotation));
}

// A four-pointed glint.
void sparkle(QPainter& p, QPointF c, qreal r, QColor color)
{
    // The waist is 0.28 of the radius, so a glint of radius 10 narrows to 2.8 between its points.
    // A radius of 0 collapses to a point, which the animations use to make a glint disappear.
    star(p, c, r, r * 0.28, 4, 0, color);
}

// Also clears the brush, so shapes drawn next are outlines only. Code that goes on to fill shapes
// must set a brush again, and drop the pen if it wants no border.
void stroke(QPainter& p, QColor color, qreal width)
{
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}

// The corners scale with r but the line width does not. For r = 20 the tick runs from (-11, 0)
// through (-2.4, 8.4) to (12, -9) around the centre.
void check(QPainter& p, QPointF c, qreal r, QColor color, qreal width)
{
    stroke(p, color, width);
    QPainterPath path;
    path.moveTo(c + QPointF(-r * 0.55, 0));
    path.lineTo(c + QPointF(-r * 0.12, r * 0.42));
    path.lineTo(c + QPointF(r * 0.6, -r * 0.45));
    p.drawPath(path);
}

// Here r is half the side of the square the cross fills, not a circle's radius: r = 9 gives an 18
// pixel square. Inside a round badge, callers therefore pass a fraction of the badge's radius.
void cross(QPainter& p, QPointF c, qreal r, QColor color, qreal width)
{
    stroke(p, color, width);
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(r, -r), c + QPointF(-r, r));
}

// The mark gets the same centre and radius as the disc and is drawn after it, so one mark function
// fits badges of any size.
void badge(QPainter& p, QPointF c, qreal r, QColor color, const std::function<void(QPainter&, QPointF, qreal)>& mark)
{
    disc(p, c, r, color);
    mark(p, c, r);
}

// Three ellipses and a rounded base are joined into one outline that exactly touches the box on
// each side. Filling them as one shape also keeps a translucent colour even where the parts
// overlap.
void cloud(QPainter& p, QRectF box, QColor color)
{
    QPainterPath path;
    const qreal w = box.width(), h = box.height();
    path.addEllipse(QRectF(box.left(), box.top() + h * 0.38, w * 0.42, h * 0.62));
    path.addEllipse(QRectF(box.left() + w * 0.2, box.top(), w * 0.5, h * 0.85));
    path.addEllipse(QRectF(box.left() + w * 0.5, box.top() + h * 0.22, w * 0.5, h * 0.78));
    path.addRoundedRect(QRectF(box.left() + w * 0.12, box.top() + h * 0.55, w * 0.8, h * 0.45), h * 0.2, h * 0.2);
    // Must be set before simplified(): under the default odd-even rule the overlaps would become
    // holes.
    path.setFillRule(Qt::WindingFill);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(path.simplified());
}

// Angles are in radians clockwise from twelve, hence the x from the sine and the y from the
// negated cosine. All sizes derive from r, so the same face serves as a large picture and as a
// small badge.
void clockFace(QPainter& p, QPointF c, qreal r, QColor face, QColor marks, qreal minuteAngle)
{
    disc(p, c, r, face);
    stroke(p, marks, r * 0.06);
    for (int i = 0; i < 12; ++i) {
        const qreal a = M_PI * i / 6;
        // Each third mark, at 12, 3, 6 and 9, starts further in and is therefore longer: from 0.7
        // to 0.88 of the radius instead of from 0.8.
        const qreal in = i % 3 ? r * 0.8 : r * 0.7;
        p.drawLine(c + QPointF(in * qSin(a), -in * qCos(a)), c + QPointF(r * 0.88 * qSin(a), -r * 0.88 * qCos(a)));
    }
    stroke(p, marks, r * 0.09);
    // The hour hand turns at a twelfth of the minute hand's speed from an offset of 2.2 radians,
    // about 126 degrees. With the minute hand at twelve it points a little past four.
    p.drawLine(c, c + QPointF(r * 0.42 * qSin(minuteAngle / 12 + 2.2), -r * 0.42 * qCos(minuteAngle / 12 + 2.2)));
    p.drawLine(c, c + QPointF(r * 0.66 * qSin(minuteAngle), -r * 0.66 * qCos(minuteAngle)));
    disc(p, c, r * 0.07, marks);
}

void coin(QPainter& p, QPointF c, qreal r)
{
    disc(p, c, r, goldBrush(c, r));
    stroke(p, QColor(0xFF, 0xF1, 0xB8, 200), r * 0.09);
    p.drawEllipse(c, r * 0.72, r * 0.72);
    star(p, c, r * 0.42, r * 0.18, 5, 0, QColor(0xFF, 0xF6, 0xD0));
}

// The sizes of the page, the band and the day cells follow the box, while corner radii, binding
// rings and margins are fixed pixels. The rings stick out 12 pixels above the box, so the caller
// must leave that room.
void calendar(QPainter& p, QRectF box, QColor band)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.drawRoundedRect(box, 18, 18);
    QPainterPath head;
    head.addRoundedRect(QRectF(box.left(), box.top(), box.width(), box.height() * 0.28), 18, 18);
    // Squares off the band's lower corners so that it meets the page in a straight line. For a box
    // 170 high the band is 47.6 high and this rectangle starts at 27.2, just above where the 18
    // pixel corners begin to curve.
    head.addRect(QRectF(box.left(), box.top() + box.height() * 0.16, box.width(), box.height() * 0.12));
    head.setFillRule(Qt::WindingFill);
    p.setBrush(band);
    p.drawPath(head.simplified());
    for (int i = 0; i < 2; ++i) {
        const qreal x = box.left() + box.width() * (i ? 0.7 : 0.3);
        p.setBrush(QColor(0x55, 0x5A, 0x6E));
        p.drawRoundedRect(QRectF(x - 6, box.top() - 12, 12, 30), 6, 6);
    }
    // Three rows of five cells. In a box 160 wide the pitch is (160 - 40) / 5 = 24, of which 14 is
    // cell and 10 is gap. The last row ends at 0.38 + 2 * 0.19 + 0.13 = 0.89 of the height, inside
    // the page.
    p.setBrush(QColor(0xE6, 0xE9, 0xF0));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col)
            p.drawRoundedRect(QRectF(box.left() + 20 + col * (box.width() - 40) / 5, box.top() + box.height() * 0.38
                                         + row * box.height() * 0.19, (box.width() - 40) / 5 - 10,
                                     box.height() * 0.13),
                              4, 4);
}

// Draws the falling pieces for one moment t. Nothing is kept between frames: each call starts the
// number sequence again from the seed, so a piece gets the same column, speed and phase in each
// frame and only t moves it.
void confetti(QPainter& p, QSize size, qreal t, int count, unsigned seed)
{
    const QColor colors[] = {kRed, kGold, kGreen, kBlue, QColor(0xB5, 0x7B, 0xFF)};
    unsigned s = seed;
    auto rnd = [&s] {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on each run. Bits 8
        // to 23 are used and scaled to 0 to 1, both ends included.
        s = s * 1103515245u + 12345u;
        return ((s >> 8) & 0xFFFF) / 65535.0;
    };
    for (int i = 0; i < count; ++i) {
        // Each piece takes three numbers in this order: column, speed, phase. Taking one more or
        // swapping them changes the whole picture, because all later pieces shift along the
        // sequence.
        const qreal x0 = rnd() * size.width();
        const qreal speed = 0.6 + rnd() * 0.8;
        const qreal phase = rnd();
        // The fraction wraps to the top again after leaving at the bottom. For a height of 298, y
        // runs from -20 to 318, so a piece enters and leaves outside the picture.
        const qreal y = std::fmod(phase + t * speed, 1.0) * (size.height() + 40) - 20;
        const qreal x = x0 + 12 * qSin((t + phase) * 2 * M_PI);
        // Each piece moves and turns the coordinate system; without the save and restore the next
        // piece would start from this one's position and angle.
        p.save();
        p.translate(x, y);
        p.rotate((t + phase) * 360 * speed);
        p.setPen(Qt::NoPen);
        p.setBrush(colors[i % 5]);
        p.drawRoundedRect(QRectF(-5, -3, 10, 6), 1.5, 1.5);
        p.restore();
    }
}

// The answer results: a round emblem in the upper part, glints around it; the lower part stays
// clear for the texts the overlay puts there.
void answerEmblem(QPainter& p, qreal t, QColor color, const std::function<void(QPainter&, QPointF, qreal)>& mark)
{
    // On the 480 pixel canvas the halo spans y from 0 to 300, which leaves the lower 180 pixels
    // empty.
    const QPointF c(240, 150);
    QRadialGradient halo(c, 150);
    halo.setColorAt(0, QColor(color.red(), color.green(), color.blue(), 110));
    halo.setColorAt(1, QColor(color.red(), color.green(), color.blue(), 0));
    disc(p, c, 150, halo);
    // Glints twinkle in place, one after another, around a still emblem.
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * M_PI / 4 + 0.3;
        // Glint i peaks at t = 1/4 + i/8, wrapped at 1. In a 16 frame loop the peak therefore
        // moves on one glint each two frames. The cut at 0 lets a glint rest for half the loop at
        // radius 4 and alpha 90; at its peak it has radius 16 and alpha 250.
        const qreal twinkle = qMax<qreal>(0, qSin(t * 2 * M_PI - i * M_PI / 4));
        sparkle(p, c + QPointF(128 * qCos(a), 112 * qSin(a)), 4 + 12 * twinkle, QColor(255, 255, 255, 90 + int(160 * twinkle)));
    }
    disc(p, c, 84, QColor(255, 255, 255, 60));
    disc(p, c, 70, color);
    // The mark comes last, on top of the coloured disc, and receives the disc's centre and its
    // radius of 70.
    mark(p, c, 70);
}

// One unbroken stroke of two curves, with the second starting where the first ends, and a separate
// filled dot. The colour is passed on to both, as stroke clears the brush that the dot needs.
void questionMark(QPainter& p, QPointF c, qreal r, QColor color)
{
    stroke(p, color, r * 0.17);
    QPainterPath path;
    path.moveTo(c + QPointF(-r * 0.32, -r * 0.22));
    path.cubicTo(c + QPointF(-r * 0.32, -r * 0.62), c + QPointF(r * 0.38, -r * 0.62), c + QPointF(r * 0.34, -r * 0.22));
    path.cubicTo(c + QPointF(r * 0.3, r * 0.05), c + QPointF(0, r * 0.02), c + QPointF(0, r * 0.26));
    p.drawPath(path);
    disc(p, c + QPointF(0, r * 0.52), r * 0.1, color);
}

// A sheet 0.9 r wide and 1.16 r high with three lines at -0.3, -0.06 and 0.18 r from the centre.
// For r = 70 that makes 63 by 81.2 pixels. The callers lay a badge over the lower right corner.
void document(QPainter& p, QPointF c, qreal r, QColor paper, QColor lines)
{
    p.setPen(Qt::NoPen);
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(c.x() - r * 0.45, c.y() - r * 0.58, r * 0.9, r * 1.16), r * 0.1, r * 0.1);
    stroke(p, lines, r * 0.08);
    for (int i = 0; i < 3; ++i)
        p.drawLine(c + QPointF(-r * 0.28, -r * 0.3 + i * r * 0.24), c + QPointF(r * 0.28, -r * 0.3 + i * r * 0.24));
}

// The rotation is in degrees. Turning happens inside the outer save and restore, so the heart is
// drawn afterwards in plain coordinates and its highlight stays at the upper left however the
// petals turn.
void flower(QPainter& p, QPointF c, qreal r, qreal rotation)
{
    p.save();
    p.translate(c);
    p.rotate(rotation);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.rotate(i * 45);
        // The gradient is set in the turned coordinates and so runs from tip to heart on each
        // petal. A petal ends a quarter radius from the centre; the heart, with radius 0.3 r,
        // covers the inner ends.
        QLinearGradient g(0, -r, 0, 0);
        g.setColorAt(0, QColor(0xFF, 0x7E, 0xB3));
        g.setColorAt(1, QColor(0xFF, 0xB8, 0xD6));
        p.setBrush(g);
        p.drawEllipse(QRectF(-r * 0.26, -r, r * 0.52, r * 0.75));
        p.restore();
    }
    p.restore();
    disc(p, c, r * 0.3, goldBrush(c, r * 0.3));
}

// Works in coordinates around the hand's centre, so the gradient and all parts can be given as
// plain fractions of r.
void thumbsUp(QPainter& p, QPointF c, qreal r)
{
    p.save();
    p.translate(c);
    QLinearGradient g(0, -r, 0, r);
    g.setColorAt(0, QColor(0xFF, 0xD5, 0x4F));
    g.setColorAt(1, QColor(0xFF, 0x9E, 0x1B));
    p.setPen(QPen(QColor(0xE0, 0x7B, 0x00), r * 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(-r * 0.45, -r * 0.15, r * 0.95, r * 0.85), r * 0.18, r * 0.18);
    hand.addRoundedRect(QRectF(-r * 0.3, -r * 0.95, r * 0.34, r * 1.0), r * 0.17, r * 0.17);
    // The palm and the thumb overlap. Merging them into one outline keeps the pen from drawing a
    // border across the hand where they meet.
    hand.setFillRule(Qt::WindingFill);
    p.drawPath(hand.simplified());
    p.setBrush(QColor(0x4A, 0x90, 0xE2));
    p.drawRoundedRect(QRectF(-r * 0.8, -r * 0.1, r * 0.3, r * 0.85), r * 0.08, r * 0.08);
    stroke(p, QColor(0xE0, 0x7B, 0x00), r * 0.05);
    // The three lines that separate the fingers lie at 0.06, 0.27 and 0.48 r below the centre.
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(r * 0.1, -r * 0.15 + i * r * 0.21), QPointF(r * 0.48, -r * 0.15 + i * r * 0.21));
    p.restore();
}

// The outline goes from the lower left corner over the three points to the lower right; the band
// and the jewels are laid over it afterwards.
void crown(QPainter& p, QPointF c, qreal r)
{
    QPainterPath path;
    path.moveTo(c + QPointF(-r * 0.9, r * 0.5));
    path.lineTo(c + QPointF(-r * 0.95, -r * 0.45));
    path.lineTo(c + QPointF(-r * 0.45, 0));
    path.lineTo(c + QPointF(0, -r * 0.75));
    path.lineTo(c + QPointF(r * 0.45, 0));
    path.lineTo(c + QPointF(r * 0.95, -r * 0.45));
    path.lineTo(c + QPointF(r * 0.9, r * 0.5));
    path.closeSubpath();
    p.setPen(QPen(kGoldDeep, r * 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(goldBrush(c, r));
    p.drawPath(path);
    p.drawRoundedRect(QRectF(c.x() - r * 0.92, c.y() + r * 0.5, r * 1.84, r * 0.26), r * 0.06, r * 0.06);
    disc(p, c + QPointF(0, r * 0.22), r * 0.14, kRed);
    disc(p, c + QPointF(-r * 0.5, r * 0.28), r * 0.1, kBlue);
    disc(p, c + QPointF(r * 0.5, r * 0.28), r * 0.1, kGreen);
    // These offsets repeat the path's three upper corners. Changing the outline means changing
    // them too, or the pearls come off the points.
    for (const QPointF tip : {QPointF(-r * 0.95, -r * 0.45), QPointF(0, -r * 0.75), QPointF(r * 0.95, -r * 0.45)})
        disc(p, c + tip, r * 0.1, QColor(0xFF, 0xF1, 0xB8));
}

// Rotation is in degrees about the sweet's centre. The two wrapper ends are one triangle mirrored
// by side; the round body is drawn over their inner tips, which begin at 0.45 r inside its 0.55 r
// radius.
void candy(QPainter& p, QPointF c, qreal r, qreal rotation)
{
    p.save();
    p.translate(c);
    p.rotate(rotation);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0x8A, 0xC0));
    for (int side : {-1, 1}) {
        QPainterPath wing;
        wing.moveTo(side * r * 0.45, 0);
        wing.lineTo(side * r * 1.0, -r * 0.42);
        wing.lineTo(side * r * 1.0, r * 0.42);
        wing.closeSubpath();
        p.drawPath(wing);
    }
    disc(p, QPointF(0, 0), r * 0.55, QColor(0xFF, 0x5E, 0x9A));
    stroke(p, QColor(0xFF, 0xE4, 0xF0), r * 0.12);
    // QPainter takes arc angles in sixteenths of a degree, hence the factor 16. Three arcs of 100
    // degrees start 120 degrees apart, and each is shifted 0.05 r to the right, which gives the
    // swirl.
    for (int i = 0; i < 3; ++i)
        p.drawArc(QRectF(-r * 0.4 + i * r * 0.05, -r * 0.4, r * 0.8, r * 0.8), (i * 120) * 16, 100 * 16);
    p.restore();
}

// A praise item flies in: it grows past its size and settles, glints appear around it.
Draw praise(const std::function<void(QPainter&, QPointF, qreal, qreal)>& item)
{
    // The item is captured by value because the returned function runs long after praise has
    // returned.
    return [item](QPainter& p, qreal t, int) {
        const QPointF c(120, 120);
        // The flight ends at t = 0.6. The radius goes from 78 * 0.15 = 11.7 to 78, passing about
        // 86 at the overshoot, while the angle goes from -40 degrees to 0. The lower limit keeps
        // the item visible in the first frame, where the easing gives 0.
        const qreal grow = t < 0.6 ? easeOutBack(t / 0.6) : 1.0;
        item(p, c, 78 * qMax<qreal>(0.15, grow), (1 - qMin<qreal>(1, t / 0.6)) * -40);
        for (int i = 0; i < 6; ++i) {
            const qreal a = i * M_PI / 3 + 0.4;
            const qreal d = 70 + 40 * t;
            // The glints swell and fade once between t = 0.2 and t = 1, with the peak at 0.6 as
            // the item lands. As a played-once animation reaches t = 1, the last frame shows the
            // settled item alone.
            const qreal s = qMax<qreal>(0, qSin(M_PI * qBound<qreal>(0, (t - 0.2) / 0.8, 1)));
            sparkle(p, c + QPointF(d * qCos(a), d * qSin(a)), 12 * s, QColor(0xFF, 0xF6, 0xB0, int(255 * s)));
        }
    };
}

// The flap starts at the top left and ends at the top right corner in both states. Open, it rises
// 0.3 of the height above the box, so a box 150 high needs 45 free pixels above it.
void envelope(QPainter& p, QRectF box, bool open)
{
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, QColor(0xF8, 0x55, 0x5C));
    g.setColorAt(1, QColor(0xD3, 0x22, 0x2A));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(box, box.width() * 0.08, box.width() * 0.08);
    QPainterPath flap;
    flap.moveTo(box.topLeft());
    if (open) {
        flap.lineTo(box.center().x(), box.top() - box.height() * 0.3);
    } else {
        flap.quadTo(QPointF(box.center().x(), box.top() + box.height() * 0.55), box.topRight());
    }
    flap.lineTo(box.topRight());
    flap.closeSubpath();
    p.setBrush(QColor(0xE0, 0x33, 0x3B));
    p.drawPath(flap);
}

// Drawn for a canvas of exactly 520 x 600; all coordinates are fixed pixels. The layers go from
// back to front: packet, flap, seal, character, line and coins.
void redPacketPicture(QPainter& p, const QString& seal, bool coins)
{
    const QRectF box(0, 0, 520, 600);
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, QColor(0xF5, 0x47, 0x4F));
    g.setColorAt(1, QColor(0xC9, 0x1F, 0x27));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(box, 44, 44);
    QPainterPath flap;
    // The flap's upper corners are curved by the same 44 pixels as the packet, so they do not
    // stick out of it. Its lower edge bends from y 250 at the sides to 325 in the middle, where
    // the seal, reaching from 296 to 428, covers it.
    flap.moveTo(0, 44);
    flap.quadTo(0, 0, 44, 0);
    flap.lineTo(476, 0);
    flap.quadTo(520, 0, 520, 44);
    flap.lineTo(520, 250);
    flap.quadTo(260, 400, 0, 250);
    flap.closeSubpath();
    p.setBrush(QColor(0xE2, 0x34, 0x3C));
    p.drawPath(flap);
    const QPointF sealCentre(260, 362);
    disc(p, sealCentre, 66, goldBrush(sealCentre, 66));
    p.setPen(QColor(0xB8, 0x3A, 0x00));
    p.setFont(font(64, true));
    // The text box starts 70 above the seal's centre but is 132 high, so the character is centred
    // 4 pixels above the middle of the seal.
    p.drawText(QRectF(sealCentre.x() - 66, sealCentre.y() - 70, 132, 132), Qt::AlignCenter, seal);
    stroke(p, QColor(0xFF, 0xC2, 0x3D, 150), 4);
    p.drawLine(QPointF(70, 520), QPointF(450, 520));
    // The three coins stand at x 190, 260 and 330, centred under the seal.
    if (coins) {
        for (int i = 0; i < 3; ++i)
            coin(p, QPointF(190 + i * 70, 470), 22);
    }
}

// Laid out for 528 x 94. The tails start at x 64 and 464 and reach to 4 and 524; the body, from 54
// to 474, is painted afterwards so that it hides their inner ends.
void ribbon(QPainter& p, QColor light, QColor dark, const QString& text)
{
    p.setPen(Qt::NoPen);
    p.setBrush(dark);
    for (int side : {-1, 1}) {
        QPainterPath tail;
        const qreal x = 264 + side * 200;
        tail.moveTo(x, 22);
        tail.lineTo(x + side * 60, 22);
        // The notch: the middle of the outer edge is 20 pixels further in than its two corners.
        tail.lineTo(x + side * 40, 50);
        tail.lineTo(x + side * 60, 80);
        tail.lineTo(x, 80);
        tail.closeSubpath();
        p.drawPath(tail);
    }
    QLinearGradient g(0, 8, 0, 86);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(54, 8, 420, 70), 20, 20);
    p.setPen(QColor(0xFF, 0xFF, 0xFF));
    p.setFont(font(34, true));
    p.drawText(QRectF(54, 8, 420, 70), Qt::AlignCenter, text);
}


// A ranking medal: ribbon tails under a rimmed disc with the place, or for a group a shield.
void medal(QPainter& p, QSizeF size, QColor light, QColor deep, int place, bool group)
{
    // Only the width sets the scale. For 52 the centre is (26, 29.12) and the radius 18.72: the
    // tails begin about 1 pixel below the top edge, and the rim ends near y 49.
    const qreal w = size.width();
    const QPointF c(w / 2, w * 0.56);
    const qreal r = w * 0.36;
    p.setPen(Qt::NoPen);
    for (int side : {-1, 1}) {
        QPainterPath tail;
        tail.moveTo(c + QPointF(side * r * 0.2, -r * 0.2));
        tail.lineTo(c + QPointF(side * r * 0.95, -r * 1.5));
        tail.lineTo(c + QPointF(side * r * 0.35, -r * 1.5));
        // The negative factor takes this corner past the middle, so the two tails cross behind the
        // disc.
        tail.lineTo(c + QPointF(side * r * -0.25, -r * 0.6));
        tail.closeSubpath();
        p.setBrush(side < 0 ? kRed : kBlue);
        p.drawPath(tail);
    }
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.4);
    g.setColorAt(0, light.lighter(130));
    g.setColorAt(0.6, light);
    g.setColorAt(1, deep);
    // Both shapes share the gradient and the centre, so the place number below fits either. The
    // shield is slightly taller than the disc, 1.05 r up and down.
    if (group) {
        QPainterPath shield;
        shield.moveTo(c + QPointF(0, -r * 1.05));
        shield.lineTo(c + QPointF(r, -r * 0.6));
        shield.quadTo(c + QPointF(r, r * 0.6), c + QPointF(0, r * 1.05));
        shield.quadTo(c + QPointF(-r, r * 0.6), c + QPointF(-r, -r * 0.6));
        shield.closeSubpath();
        p.setPen(QPen(deep, r * 0.1));
        p.setBrush(g);
        p.drawPath(shield);
    } else {
        p.setPen(QPen(deep, r * 0.12));
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    }
    p.setPen(QColor(0xFF, 0xFF, 0xFF));
    // The digit's size follows the radius: 18.72 * 1.1 is cut to 20 pixels.
    p.setFont(font(int(r * 1.1), true));
    p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, QString::number(place));
}

// The self-study task tiles' covers, 86 x 56: free study (an open book), micro lectures (a
// screen playing) and exercises (a sheet with ticks); greyed when the part cannot be chosen.
void studyCover(QPainter& p, int kind, bool enabled)
{
    // All colours of the tile pass through this. Disabled, a colour becomes its grey value and its
    // alpha is replaced by 150, even where it was already translucent, so a disabled tile is paler
    // as a whole.
    const auto tone = [enabled](QColor c) {
        if (enabled)
            return c;
        const int grey = qGray(c.rgb());
        return QColor(grey, grey, grey, 150);
    };
    QLinearGradient back(0, 0, 86, 56);
    // Any kind other than 0 and 1 counts as exercises, here and in the last branch below.
    back.setColorAt(0, tone(kind == 0 ? QColor(0x3D, 0x8B, 0xFF) : kind == 1 ? QColor(0xFF, 0x8B, 0x47) : QColor(0x25, 0xCB, 0x84)));
    back.setColorAt(1, tone(kind == 0 ? QColor(0x2A, 0x5C, 0xD6) : kind == 1 ? QColor(0xEF, 0x4C, 0x4F) : QColor(0x1A, 0x9A, 0x6A)));
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(QRectF(0, 0, 86, 56), 6, 6);
    const QColor paper = tone(QColor(255, 255, 255, 235));
    const QColor ink = tone(QColor(0x45, 0x4A, 0x55));
    if (kind == 0) {
        // One page mirrored about x 43, the middle of the 86 pixel tile.
        for (int side : {-1, 1}) {
            QPainterPath page;
            page.moveTo(43, 16);
            page.quadTo(43 + side * 12, 11, 43 + side * 24, 14);
            page.lineTo(43 + side * 24, 42);
            page.quadTo(43 + side * 12, 39, 43, 44);
            page.closeSubpath();
            p.setBrush(paper);
            p.drawPath(page);
            stroke(p, ink, 1.6);
            for (int i = 0; i < 3; ++i)
                p.drawLine(QPointF(43 + side * 6, 22 + i * 6), QPointF(43 + side * 19, 21 + i * 6));
            // The text lines left a pen behind; without this the second page would get an outline.
            p.setPen(Qt::NoPen);
        }
    } else if (kind == 1) {
        p.setBrush(paper);
        p.drawRoundedRect(QRectF(20, 12, 46, 30), 4, 4);
        p.drawRect(QRectF(38, 42, 10, 4));
        p.drawRoundedRect(QRectF(31, 45, 24, 3), 1.5, 1.5);
        QPainterPath play;
        play.moveTo(39, 20);
        play.lineTo(50, 27);
        play.lineTo(39, 34);
        play.closeSubpath();
        p.setBrush(tone(kRed));
        p.drawPath(play);
    } else {
        p.setBrush(paper);
        p.drawRoundedRect(QRectF(28, 8, 30, 40), 3, 3);
        for (int i = 0; i < 3; ++i) {
            // The tick and its line share the heights 17, 28 and 39. Both helpers set their own
            // pen, so the order inside the loop matters only for the colours.
            check(p, QPointF(35, 17 + i * 11), 3.2, tone(kGreen), 1.8);
            stroke(p, ink, 1.6);
            p.drawLine(QPointF(40, 17 + i * 11), QPointF(52, 17 + i * 11));
            p.setPen(Qt::NoPen);
        }
    }
}

// The ranking's waiting picture: a podium of three with a cup on the highest step.
void rankWaiting(QPainter& p, QColor block, QColor face)
{
    p.setPen(Qt::NoPen);
    p.setBrush(block);
    // All three steps end at y 124. They are 40, 58 and 28 high, for second, first and third place
    // from left to right, and the numbers below use the same rectangles.
    p.drawRoundedRect(QRectF(18, 84, 40, 40), 4, 4);
    p.drawRoundedRect(QRectF(58, 66, 40, 58), 4, 4);
    p.drawRoundedRect(QRectF(98, 96, 40, 28), 4, 4);
    p.setPen(face);
    p.setFont(font(18, true));
    p.drawText(QRectF(18, 84, 40, 40), Qt::AlignCenter, QStringLiteral("2"));
    p.drawText(QRectF(58, 66, 40, 58), Qt::AlignCenter, QStringLiteral("1"));
    p.drawText(QRectF(98, 96, 40, 28), Qt::AlignCenter, QStringLiteral("3"));
    // The cup is centred at x 78, half of the 156 pixel picture and the middle of the highest
    // step. Its foot ends at y 63, 3 pixels above that step.
    const QPointF cup(78, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(goldBrush(cup, 18));
    QPainterPath bowl;
    bowl.moveTo(cup + QPointF(-16, -18));
    bowl.lineTo(cup + QPointF(16, -18));
    bowl.quadTo(cup + QPointF(16, 8), cup + QPointF(0, 10));
    bowl.quadTo(cup + QPointF(-16, 8), cup + QPointF(-16, -18));
    p.drawPath(bowl);
    p.drawRect(QRectF(cup.x() - 3, cup.y() + 8, 6, 10));
    p.drawRoundedRect(QRectF(cup.x() - 12, cup.y() + 17, 24, 6), 2, 2);
    sparkle(p, cup + QPointF(24, -16), 6, QColor(0xFF, 0xF1, 0xB8));
}

// The video PK's pictures: blue left side, purple right side.
const QColor kPkBlue(0x1D, 0x91, 0xFC);
const QColor kPkPurple(0xB8, 0x3D, 0xFF);

// The gradient runs from top to bottom of the panel itself. A radius of half the height gives
// round ends, as with the 60 pixel title that passes 30.
void pkPanel(QPainter& p, QRectF r, QColor top, QColor bottom, qreal radius)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
}

void pkText(QPainter& p, QRectF r, const QString& text, int px, QColor color)
{
    p.setPen(color);
    p.setFont(font(px, true));
    p.drawText(r, Qt::AlignCenter, text);
}

// The outline is given in fractions of the canvas, so it stretches with it. At 140 x 112 the
// border is 4.2 pixels wide and the text, at 0.22 of the height, is 24 pixels. An empty mark
// leaves the crown without text.
void pkCrown(QPainter& p, QSize size, QColor body, const QString& mark)
{
    const qreal w = size.width(), h = size.height();
    QPainterPath path;
    path.moveTo(w * 0.12, h * 0.85);
    path.lineTo(w * 0.08, h * 0.3);
    path.lineTo(w * 0.32, h * 0.55);
    path.lineTo(w * 0.5, h * 0.12);
    path.lineTo(w * 0.68, h * 0.55);
    path.lineTo(w * 0.92, h * 0.3);
    path.lineTo(w * 0.88, h * 0.85);
    path.closeSubpath();
    p.setPen(QPen(body.darker(140), w * 0.03));
    p.setBrush(body);
    p.drawPath(path);
    disc(p, QPointF(w * 0.5, h * 0.12), w * 0.05, body.lighter(130));
    if (!mark.isEmpty())
        pkText(p, QRectF(0, h * 0.5, w, h * 0.35), mark, int(h * 0.22), Qt::white);
}

// The conical gradient starts at 90 degrees, the top. Light there, dark at the bottom and light
// again at the end means that the two ends meet in one colour and no seam shows. For 208 pixels
// the ring ends about 101 from the centre, inside the canvas.
void pkRing(QPainter& p, QSize size, QColor light, QColor dark)
{
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    QConicalGradient g(c, 90);
    g.setColorAt(0, light);
    g.setColorAt(0.5, dark);
    g.setColorAt(1, light);
    p.setPen(QPen(QBrush(g), size.width() * 0.07));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, size.width() * 0.45, size.height() * 0.45);
}

// Both halves share a slanting edge from 58% of the width at the top to 42% at the bottom: from x
// 792 to 574 in a picture 1366 wide.
void pkSplit(QPainter& p, QSize size)
{
    const qreal w = size.width(), h = size.height();
    QPolygonF left({QPointF(0, 0), QPointF(w * 0.58, 0), QPointF(w * 0.42, h), QPointF(0, h)});
    QPolygonF right({QPointF(w * 0.58, 0), QPointF(w, 0), QPointF(w, h), QPointF(w * 0.42, h)});
    QLinearGradient gl(0, 0, w * 0.5, h);
    gl.setColorAt(0, kPkBlue.lighter(120));
    gl.setColorAt(1, kPkBlue.darker(140));
    QLinearGradient gr(w * 0.5, 0, w, h);
    gr.setColorAt(0, kPkPurple.darker(140));
    gr.setColorAt(1, kPkPurple.lighter(120));
    p.setPen(Qt::NoPen);
    p.setBrush(gl);
    p.drawPolygon(left);
    p.setBrush(gr);
    p.drawPolygon(right);
    // Drawn last, over the shared edge, where two smoothed polygons would otherwise let the
    // background shine through.
    p.setPen(QPen(QColor(255, 255, 255, 200), w * 0.006));
    p.drawLine(QPointF(w * 0.58, 0), QPointF(w * 0.42, h));
}

void pkLightning(QPainter& p, QSize size)
{
    const qreal w = size.width(), h = size.height();
    QPolygonF bolt({QPointF(w * 0.6, 0), QPointF(w * 0.1, h * 0.55), QPointF(w * 0.45, h * 0.55),
                    QPointF(w * 0.3, h), QPointF(w * 0.9, h * 0.4), QPointF(w * 0.55, h * 0.4)});
    p.setPen(QPen(QColor(0xF0, 0x8A, 0x00), w * 0.05));
    p.setBrush(kGold);
    p.drawPolygon(bolt);
}

// Petals for one moment t of a movie that is played once. As with the confetti, the number
// sequence restarts with a fixed seed on each call, so each petal keeps its column and delay from
// frame to frame.
void pkPetals(QPainter& p, QSize size, qreal t)
{
    const QColor colors[] = {QColor(0xFF, 0x6F, 0x91), kGold, QColor(0xFF, 0xA6, 0xC9), kRed};
    unsigned s = 7;
    auto rnd = [&s] {
        s = s * 1103515245u + 12345u;
        return ((s >> 8) & 0xFFFF) / 65535.0;
    };
    for (int i = 0; i < 36; ++i) {
        const qreal x0 = rnd() * size.width();
        const qreal delay = rnd() * 0.4;
        // A petal waits for its delay and then falls faster, so that all arrive at t = 1. With a
        // delay of 0.4 the phase is 0 until t = 0.4, 0.5 at 0.7 and 1 at the end. The delay never
        // exceeds 0.4, so the divisor stays at 0.6 or more.
        const qreal phase = qBound<qreal>(0, (t - delay) / (1 - delay), 1);
        // From 30 pixels above the picture to 30 below it: for a height of 546, from -30 to 576,
        // so petals start and finish out of sight.
        const qreal y = -30 + phase * (size.height() + 60);
        p.save();
        p.translate(x0 + 20 * qSin((phase + i) * 4), y);
        p.rotate(phase * 540 + i * 20);
        p.setPen(Qt::NoPen);
        QColor c = colors[i % 4];
        c.setAlphaF(1 - phase * 0.6);
        p.setBrush(c);
        p.drawEllipse(QRectF(-9, -5, 18, 10));
        p.restore();
    }
}

// The logo the lecturer seat shows in its top right corner, over the teacher's picture: a dark
// translucent pill holding the brand's mark and its name in white, legible on light and dark
// pictures alike.
void seatLogo(QPainter& p, QSize size, const QString& name, QColor top, QColor bottom, bool play)
{
    const qreal w = size.width(), h = size.height();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 96));
    // The half pixel inset keeps the smoothed edge inside the canvas. The corner radius is half
    // the height, which makes the ends round.
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), (h - 1) / 2, (h - 1) / 2);
    const QPointF c(h / 2, h / 2);
    // The mark keeps 3 pixels of the pill around it: radius 8 at a height of 22, 13.5 at 33.
    const qreal r = h / 2 - 3;
    QLinearGradient g(c.x(), c.y() - r, c.x(), c.y() + r);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    disc(p, c, r, g);
    p.setBrush(Qt::white);
    if (play) {
        // The lesson's video: a play mark.
        p.drawPolygon(QPolygonF({c + QPointF(-r * 0.32, -r * 0.48), c + QPointF(-r * 0.32, r * 0.48), c + QPointF(r * 0.52, 0)}));
    } else {
        // The school's initial.
        p.drawRect(QRectF(c.x() - r * 0.46, c.y() - r * 0.5, r * 0.24, r));
        p.drawRect(QRectF(c.x() + r * 0.22, c.y() - r * 0.5, r * 0.24, r));
        p.drawRect(QRectF(c.x() - r * 0.3, c.y() - r * 0.1, r * 0.6, r * 0.2));
    }
    // The name is scaled with the height only: 12 pixels at 22 and 18 at 33. A longer name does
    // not make the font smaller, so the width passed in has to suit it.
    QFont f = font(int(h * 0.56), true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    p.setFont(f);
    p.setPen(Qt::white);
    // The text area begins after the square that holds the mark and stops a third of the height
    // before the right end, clear of the round corner.
    p.drawText(QRectF(h, 0, w - h - h / 3, h), Qt::AlignCenter, name);
}

// The web views' window-style covers (white pages): a grey cloud with a mark of what went wrong.
void webCoverCloud(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF2, 0xF3, 0xF5));
    p.drawEllipse(QRectF(8, 100, 160, 18));
    QPainterPath cloud;
    // Keeps the overlapping circles solid; it has to be in force when the path is simplified.
    cloud.setFillRule(Qt::WindingFill);
    cloud.addEllipse(QRectF(28, 44, 56, 56));
    cloud.addEllipse(QRectF(58, 18, 72, 72));
    cloud.addEllipse(QRectF(104, 46, 50, 50));
    // Ties the circles together: it spans 28 to 154, the outer edges of the left and right
    // circles, and gives the cloud its flat bottom at y 100.
    cloud.addRoundedRect(QRectF(28, 66, 126, 34), 17, 17);
    QLinearGradient fill(0, 18, 0, 100);
    fill.setColorAt(0, QColor(0xE4, 0xE7, 0xEC));
    fill.setColorAt(1, QColor(0xCF, 0xD4, 0xDC));
    p.setBrush(fill);
    p.drawPath(cloud.simplified());
}

void webLoadTimeout(QPainter& p)
{
    webCoverCloud(p);
    const QPointF c(126, 82);
    // The white disc separates the clock from the cloud. The ring on top ends at 19 + 2.5 = 21.5,
    // so a white rim of 2.5 pixels remains.
    disc(p, c, 24, QColor(0xFF, 0xFF, 0xFF));
    stroke(p, kOrange, 5);
    p.drawEllipse(c, 19, 19);
    stroke(p, QColor(0x5A, 0x62, 0x74), 4);
    p.drawLine(c, c + QPointF(0, -11));
    p.drawLine(c, c + QPointF(8, 4));
}

void webLoadFailed(QPainter& p)
{
    webCoverCloud(p);
    // A signal's arcs, crossed out.
    const QPointF base(91, 86);
    stroke(p, QColor(0xA6, 0xAE, 0xBB), 6);
    for (int i = 0; i < 3; ++i) {
        const qreal r = 12 + i * 12;
        // Starting at 50 degrees and covering 80, each arc is centred on straight up. The radii
        // are 12, 24 and 36 around the dot.
        p.drawArc(QRectF(base.x() - r, base.y() - r, 2 * r, 2 * r), 50 * 16, 80 * 16);
    }
    disc(p, base, 5, QColor(0xA6, 0xAE, 0xBB));
    const QPointF c(128, 84);
    disc(p, c, 18, kRed);
    stroke(p, QColor(0xFF, 0xFF, 0xFF), 4);
    p.drawLine(c + QPointF(-7, -7), c + QPointF(7, 7));
    p.drawLine(c + QPointF(7, -7), c + QPointF(-7, 7));
}

// The panels' loading spinner: on the themes' dark panels and on white pages alike, so no
// white or black dots; solid colours only (GIF).
void webPanelSpinner(QPainter& p, qreal t)
{
    const QPointF c(30, 30);
    const QColor tail(0xB8, 0xBD, 0xC6);
    const int dots = 8;
    // The head jumps from dot to dot instead of gliding. With eight frames t * 8 is the frame
    // number, so each frame lights the next dot.
    const int head = int(t * dots) % dots;
    for (int i = 0; i < dots; ++i) {
        // Adding dots keeps the value positive before the remainder. With the head at 0, dot 7
        // gives (0 - 7 + 8) % 8 = 1, directly behind it. The tail fades over four steps: 1, 0.75,
        // 0.5, 0.25 and then 0.
        const int behind = (head - i + dots) % dots; // 0 for the head
        const qreal lit = qMax<qreal>(0, 1 - behind / 4.0);
        const QColor colour(int(tail.red() + (kRed.red() - tail.red()) * lit),
                            int(tail.green() + (kRed.green() - tail.green()) * lit),
                            int(tail.blue() + (kRed.blue() - tail.blue()) * lit));
        const qreal a = 2 * M_PI * i / dots - M_PI / 2;
        disc(p, c + QPointF(20 * qCos(a), 20 * qSin(a)), 4.5 + 1.5 * lit, colour);
    }
}

// The window-style page loading: a turning arc over its track, three dots beneath.
void webPageLoading(QPainter& p, qreal t)
{
    const QPointF c(100, 78);
    stroke(p, QColor(0xEE, 0xEF, 0xF2), 8);
    p.drawEllipse(c, 40, 40);
    stroke(p, kRed, 8);
    // Positive angles run counter-clockwise in QPainter, so the negative start makes the arc turn
    // clockwise. In 16 frames it advances 22.5 degrees each and closes the circle at the loop.
    p.drawArc(QRectF(c.x() - 40, c.y() - 40, 80, 80), int(-t * 360 * 16), 110 * 16);
    for (int i = 0; i < 3; ++i) {
        // Solid colours between the track's and the arc's: GIF has no partial transparency.
        const qreal lit = qMax<qreal>(0, qSin((t - i * 0.18) * 2 * M_PI));
        const QColor track(0xEE, 0xEF, 0xF2);
        disc(p, QPointF(80 + i * 20, 152), 6,
             QColor(int(track.red() + (kRed.red() - track.red()) * lit), int(track.green() + (kRed.green() - track.green()) * lit),
                    int(track.blue() + (kRed.blue() - track.blue()) * lit)));
    }
}

// Builds the table that main works through; its order is also the order of the manifest. Nothing
// is drawn here: the rows hold functions that run after this one has returned, so they must
// capture local values by copy. Many of them repeat the size from their row as plain numbers,
// because draw is not told the canvas size; both have to be changed together.
std::vector<Asset> assets()
{
    std::vector<Asset> list;
    // Message pictures of the covering overlay (the light no-network one is the widgets').
    auto message = [](QColor cloudColour, int kind) {
        return [cloudColour, kind](QPainter& p, qreal, int) {
            if (kind == 0) {
                clockFace(p, QPointF(116, 92), 72, cloudColour, QColor(255, 255, 255), 1.1);
                badge(p, QPointF(170, 138), 26, kOrange, [](QPainter& q, QPointF c, qreal r) {
                    stroke(q, Qt::white, r * 0.2);
                    q.drawLine(c + QPointF(0, -r * 0.5), c + QPointF(0, r * 0.1));
                    disc(q, c + QPointF(0, r * 0.45), r * 0.12, Qt::white);
                });
                return;
            }
            if (kind == 1) {
                cloud(p, QRectF(36, 30, 168, 118), cloudColour);
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(cloudColour);
                p.drawRoundedRect(QRectF(26, 62, 78, 62), 14, 14);
                p.drawRect(QRectF(104, 78, 20, 10));
                p.drawRect(QRectF(104, 98, 20, 10));
                p.drawRoundedRect(QRectF(140, 56, 74, 74), 16, 16);
                p.setBrush(QColor(0, 0, 0, 60));
                p.drawEllipse(QPointF(166, 93), 6, 6);
                p.drawEllipse(QPointF(188, 93), 6, 6);
            }
            badge(p, QPointF(170, 138), 30, kRed,
                  [](QPainter& q, QPointF c, qreal r) { cross(q, c, r * 0.36, Qt::white, r * 0.2); });
        };
    };
    // A still picture has a single frame and is drawn at t = 0. Its delay of 100 and plays of 0
    // have no effect on the drawing and just go into the manifest.
    list.push_back({"png", "time_dark", {240, 190}, 1, 100, 0, "client/classroom/res/images/message/time_dark.png", message(QColor(0x4E, 0x53, 0x68), 0)});
    list.push_back({"png", "time_light", {240, 190}, 1, 100, 0, "client/classroom/res/images/message/time_light.png", message(QColor(0xC9, 0xD1, 0xDE), 0)});
    list.push_back({"png", "nonetwork_dark", {240, 190}, 1, 100, 0, "client/classroom/res/images/message/nonetwork_dark.png", message(QColor(0x4E, 0x53, 0x68), 1)});
    list.push_back({"png", "socketfailed_dark", {240, 190}, 1, 100, 0, "client/classroom/res/images/message/socketfailed_dark.png", message(QColor(0x4E, 0x53, 0x68), 2)});
    list.push_back({"png", "socketfailed_light", {240, 190}, 1, 100, 0, "client/classroom/res/images/message/socketfailed_light.png", message(QColor(0xC9, 0xD1, 0xDE), 2)});

    list.push_back({"png", "back", {20, 20}, 1, 100, 0, "client/classroom/res/images/back.png", [](QPainter& p, qreal, int) {
                        stroke(p, Qt::white, 2.4);
                        p.drawPolyline(QPolygonF({QPointF(13, 3.5), QPointF(6.5, 10), QPointF(13, 16.5)}));
                    }});
    list.push_back({"png", "close", {30, 30}, 1, 100, 0, "client/classroom/res/images/close.png",
                    [](QPainter& p, qreal, int) { cross(p, QPointF(15, 15), 9, QColor(255, 255, 255, 220), 3); }});
    list.push_back({"png", "coin", {64, 64}, 1, 100, 0, "client/classroom/res/images/coin.png",
                    [](QPainter& p, qreal, int) { coin(p, QPointF(32, 32), 29); }});
    list.push_back({"png", "bg_entergroup", {683, 384}, 1, 100, 0, "client/classroom/res/images/background/bg_entergroup.png",
                    [](QPainter& p, qreal, int) {
                        QLinearGradient g(0, 0, 683, 384);
                        g.setColorAt(0, QColor(0x26, 0x2B, 0x52));
                        g.setColorAt(1, QColor(0x3A, 0x2C, 0x6B));
                        p.fillRect(QRect(0, 0, 683, 384), g);
                        const QPointF circles[] = {{90, 70}, {600, 110}, {520, 330}, {150, 310}};
                        const qreal radii[] = {120, 90, 150, 70};
                        for (int i = 0; i < 4; ++i)
                            disc(p, circles[i], radii[i], QColor(255, 255, 255, 14));
                        // A fixed start value, so the sixty stars come out the same on each run.
                        // Each star advances the sequence twice, for x and for y, and takes its
                        // radius of 1 or 2 from the second number.
                        unsigned s = 7;
                        for (int i = 0; i < 60; ++i) {
                            s = s * 1103515245u + 12345u;
                            const qreal x = (s >> 8) % 683;
                            s = s * 1103515245u + 12345u;
                            const qreal y = (s >> 8) % 384;
                            disc(p, QPointF(x, y), 1 + (s >> 20) % 2, QColor(255, 255, 255, 70));
                        }
                    }});
    // The problem report's confirmation: a sent sheet with a tick.
    list.push_back({"png", "submit_question", {160, 120}, 1, 100, 0, "client/classroom/res/images/help_center/submit_question.png",
                    [](QPainter& p, qreal, int) {
                        p.setPen(Qt::NoPen);
                        p.setBrush(QColor(0xE8, 0xF2, 0xFF));
                        p.drawRoundedRect(QRectF(42, 10, 70, 92), 10, 10);
                        stroke(p, QColor(0x9F, 0xC4, 0xF5), 5);
                        // The third line stops at x 80 instead of 98, like the end of a paragraph,
                        // which leaves room for the tick.
                        for (int row = 0; row < 3; ++row)
                            p.drawLine(QPointF(56, 32 + row * 18), QPointF(row == 2 ? 80 : 98, 32 + row * 18));
                        badge(p, QPointF(110, 88), 22, kGreen, [](QPainter& q, QPointF c, qreal r) {
                            stroke(q, Qt::white, r * 0.2);
                            q.drawPolyline(QPolygonF({c + QPointF(-r * 0.42, 0), c + QPointF(-r * 0.1, r * 0.32),
                                                      c + QPointF(r * 0.45, -r * 0.3)}));
                        });
                    }});
    list.push_back({"png", "red_packet_img", {520, 600}, 1, 100, 0, "client/classroom/res/images/background/red_packet_img.png",
                    [](QPainter& p, qreal, int) { redPacketPicture(p, QStringLiteral("开"), false); }});
    list.push_back({"png", "red_packet_ping", {520, 600}, 1, 100, 0, "client/classroom/res/images/background/red_packet_ping.png",
                    [](QPainter& p, qreal, int) { redPacketPicture(p, QStringLiteral("抢"), true); }});
    list.push_back({"png", "pkrankresult1", {528, 94}, 1, 100, 0, "client/classroom/res/images1/pk/pkrankresult1.png",
                    [](QPainter& p, qreal, int) { ribbon(p, QColor(0xFF, 0xC8, 0x3C), QColor(0xF0, 0x80, 0x00), QStringLiteral("全组满额奖励")); }});
    list.push_back({"png", "pkrankresult2", {528, 94}, 1, 100, 0, "client/classroom/res/images1/pk/pkrankresult2.png",
                    [](QPainter& p, qreal, int) { ribbon(p, QColor(0x8C, 0x9B, 0xFF), QColor(0x5A, 0x62, 0xE0), QStringLiteral("本组答题排名")); }});

    // Covering overlay animations.
    list.push_back({"gif", "enterclass", {316, 200}, 16, 80, 0, "client/classroom/res/gif/enterclass.gif", [](QPainter& p, qreal t, int) {
                        p.setPen(Qt::NoPen);
                        p.setBrush(QColor(0x8B, 0x5E, 0x3C));
                        p.drawRoundedRect(QRectF(70, 22, 176, 112), 10, 10);
                        p.setBrush(QColor(0x2F, 0x6F, 0x5E));
                        p.drawRoundedRect(QRectF(78, 30, 160, 96), 6, 6);
                        stroke(p, QColor(255, 255, 255, 220), 4);
                        // The chalk line is complete at t = 0.625 and then stays at 110 pixels for
                        // the rest of the loop. The lower one grows with it to 66.
                        const qreal len = 110 * qMin<qreal>(1, t * 1.6);
                        p.drawLine(QPointF(102, 62), QPointF(102 + len, 62));
                        p.drawLine(QPointF(102, 90), QPointF(102 + len * 0.6, 90));
                        for (int i = 0; i < 3; ++i) {
                            // Each dot follows the one before it by 0.12 of the loop. Cutting the
                            // sine at 0 keeps a dot on the ground for half of the time.
                            const qreal hop = qMax<qreal>(0, qSin((t - i * 0.12) * 2 * M_PI));
                            disc(p, QPointF(128 + i * 30, 172 - 16 * hop), 8, i == 1 ? kRed : QColor(0xFF, 0xFF, 0xFF, 200));
                        }
                    }});
    list.push_back({"gif", "reconnecting", {200, 200}, 12, 80, 0, "client/classroom/res/gif/reconnecting.gif", [](QPainter& p, qreal t, int) {
                        const QPointF c(100, 100);
                        stroke(p, QColor(255, 255, 255, 40), 10);
                        p.drawEllipse(c, 70, 70);
                        stroke(p, kRed, 10);
                        // The negative start angle turns the arc clockwise by 30 degrees in each
                        // of the 12 frames, so the loop closes without a jump.
                        p.drawArc(QRectF(30, 30, 140, 140), int(-t * 360 * 16), 100 * 16);
                        stroke(p, QColor(255, 255, 255, 230), 8);
                        for (int i = 0; i < 3; ++i) {
                            const qreal r = 18 + i * 16;
                            // Arcs of 90 degrees starting at 45, so they open upwards. They share
                            // a centre 14 pixels below the ring's, which is also where the dot
                            // sits.
                            p.drawArc(QRectF(c.x() - r, c.y() + 14 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
                        }
                        disc(p, c + QPointF(0, 14), 6, QColor(255, 255, 255, 230));
                    }});
    list.push_back({"gif", "entergroup", {215, 175}, 16, 80, 0, "client/classroom/res/gif/entergroup.gif", [](QPainter& p, qreal t, int) {
                        p.setPen(Qt::NoPen);
                        p.setBrush(QColor(255, 255, 255, 50));
                        p.drawEllipse(QRectF(37, 110, 140, 40));
                        const QColor colours[] = {kOrange, kBlue, QColor(0xB5, 0x7B, 0xFF)};
                        for (int i = 0; i < 3; ++i) {
                            // The three figures start at x 49.5, 107.5 and 165.5. Halfway through
                            // the loop the outer ones have come half of the way to the middle, the
                            // left one to 78.5, and by the end they are back.
                            const qreal base = 107.5 + (i - 1) * 58;
                            const qreal x = base + (107.5 - base) * 0.25 * (1 - qCos(t * 2 * M_PI));
                            // The absolute value turns one sine period into two hops per loop; the
                            // offset of 0.2 keeps the figures out of step.
                            const qreal hop = 6 * qAbs(qSin((t + i * 0.2) * 2 * M_PI));
                            disc(p, QPointF(x, 62 - hop), 18, colours[i]);
                            p.setBrush(colours[i]);
                            p.drawRoundedRect(QRectF(x - 22, 84 - hop, 44, 40), 16, 16);
                        }
                    }});
    list.push_back({"gif", "endlesson", {316, 175}, 20, 80, 0, "client/classroom/res/data/gif/endlesson.gif", [](QPainter& p, qreal t, int) {
                        const QPointF c(158, 88);
                        p.save();
                        p.translate(c);
                        p.rotate(t * 45);
                        for (int i = 0; i < 12; ++i) {
                            // The turns add up: twelve steps of 30 degrees spread the rays round
                            // the whole circle, on top of the slow turn set before the loop.
                            p.rotate(30);
                            p.setPen(Qt::NoPen);
                            p.setBrush(QColor(0xFF, 0xD8, 0x6B, 70));
                            QPainterPath ray;
                            ray.moveTo(0, 0);
                            ray.lineTo(-10, -90);
                            ray.lineTo(10, -90);
                            ray.closeSubpath();
                            p.drawPath(ray);
                        }
                        p.restore();
                        const qreal bob = 5 * qSin(t * 2 * M_PI);
                        // The brush is tied to the fixed centre while the star moves up and down
                        // by 5 pixels, so the shine stays in place and the star slides under it.
                        star(p, c + QPointF(0, bob), 58, 26, 5, 0, goldBrush(c, 58));
                        for (int i = 0; i < 4; ++i) {
                            const qreal tw = 0.5 + 0.5 * qSin(t * 4 * M_PI + i * 1.7);
                            sparkle(p, QPointF(60 + i * 65, 30 + (i % 2) * 110), 6 + 6 * tw, QColor(255, 255, 255, 120 + int(130 * tw)));
                        }
                    }});

    // Brief overlay animations in the data folder.
    auto signIn = [](int kind) {
        return [kind](QPainter& p, qreal t, int) {
            const qreal bob = 4 * qSin(t * 2 * M_PI);
            calendar(p, QRectF(180, 40 + bob, 160, 170), kind == 2 ? kOrange : kRed);
            if (kind == 0) {
                const qreal s = 1 + 0.08 * qSin(t * 2 * M_PI);
                disc(p, QPointF(330, 200 + bob), 30 * s, kGold);
                check(p, QPointF(330, 200 + bob), 30 * s, Qt::white, 7);
            } else if (kind == 1) {
                // The size must be that of the rows below, 520 x 298, as it sets where the pieces
                // wrap. The confetti is drawn after the calendar and before the badge, so it falls
                // between them.
                confetti(p, QSize(520, 298), t, 28, 11);
                badge(p, QPointF(330, 200 + bob), 32, kGreen,
                      [](QPainter& q, QPointF c, qreal r) { check(q, c, r, Qt::white, 7); });
            } else {
                clockFace(p, QPointF(330, 200 + bob), 32, kOrange, Qt::white, t * 2 * M_PI);
            }
        };
    };
    list.push_back({"gif", "sign_in", {520, 298}, 16, 80, 0, "client/classroom/res/data/gif/sign_in.gif", signIn(0)});
    list.push_back({"gif", "sign_in_success", {520, 298}, 16, 80, 0, "client/classroom/res/data/gif/sign_in_success.gif", signIn(1)});
    list.push_back({"gif", "sign_in_late", {520, 298}, 16, 80, 0, "client/classroom/res/data/gif/sign_in_late.gif", signIn(2)});
    list.push_back({"gif", "get_red_pkg", {700, 394}, 20, 70, 0, "client/classroom/res/data/gif/get_red_pkg.gif", [](QPainter& p, qreal t, int) {
                        envelope(p, QRectF(290, 210, 120, 150), true);
                        for (int i = 0; i < 14; ++i) {
                            // The coins are a fourteenth of the loop apart, and each starts again
                            // when its phase wraps. One loop later the picture is the same, so the
                            // stream has no visible beginning.
                            const qreal phase = std::fmod(t + i / 14.0, 1.0);
                            // A fan around straight up: for i from 0 to 13 the offset goes from
                            // -1.3 to 1.3 radians in steps of 0.2.
                            const qreal a = -M_PI / 2 + (i - 6.5) * 0.2;
                            const qreal d = 40 + 260 * phase;
                            // An ellipse wider than high, plus a drop that grows with the square
                            // of the phase. Halfway through, a coin is 170 from the start on its
                            // ray and has dropped 50; at the end the drop is 200.
                            const QPointF c(350 + d * qCos(a) * 1.2, 230 + d * qSin(a) * 0.8 + 200 * phase * phase);
                            coin(p, c, 13 + 5 * (1 - phase));
                        }
                    }});
    list.push_back({"gif", "missed_red_pkg", {360, 288}, 16, 80, 0, "client/classroom/res/data/gif/missed_red_pkg.gif", [](QPainter& p, qreal t, int) {
                        p.save();
                        // The origin becomes the middle of the envelope's lower edge, as its box
                        // spans -60 to 60 and -150 to 0. It therefore sways by 6 degrees about its
                        // foot.
                        p.translate(180, 250);
                        p.rotate(6 * qSin(t * 2 * M_PI));
                        envelope(p, QRectF(-60, -150, 120, 150), true);
                        p.restore();
                        for (int i = 0; i < 3; ++i) {
                            // Three puffs, a third of the loop apart, rise 50 pixels while growing
                            // from radius 10 to 20. They are fully faded when the phase wraps, so
                            // the return to the start is not seen.
                            const qreal phase = std::fmod(t + i / 3.0, 1.0);
                            disc(p, QPointF(120 + i * 60, 90 - 50 * phase), 10 + 10 * phase, QColor(255, 255, 255, int(120 * (1 - phase))));
                        }
                    }});

    // Answer results: 480 x 480, looping.
    list.push_back({"apng", "right", {480, 480}, 16, 90, 0, "client/classroom/res/data/apng/right.apng", [](QPainter& p, qreal t, int) {
                        answerEmblem(p, t, kGreen, [](QPainter& q, QPointF c, qreal r) { check(q, c, r, Qt::white, r * 0.18); });
                    }});
    list.push_back({"apng", "wrong", {480, 480}, 16, 90, 0, "client/classroom/res/data/apng/wrong.apng", [](QPainter& p, qreal t, int) {
                        answerEmblem(p, t, kBlue, [](QPainter& q, QPointF c, qreal r) { cross(q, c, r * 0.4, Qt::white, r * 0.17); });
                    }});
    list.push_back({"apng", "success", {480, 480}, 16, 90, 0, "client/classroom/res/data/apng/success.apng", [](QPainter& p, qreal t, int) {
                        answerEmblem(p, t, kOrange, [](QPainter& q, QPointF c, qreal r) {
                            document(q, c, r, Qt::white, QColor(0xFF, 0xC2, 0x7A));
                            // The badge has its centre low on the right of the sheet and a radius
                            // of 0.3 * 70 = 21. Its own mark function then receives this smaller
                            // centre and radius.
                            badge(q, c + QPointF(r * 0.42, r * 0.46), r * 0.3, kGreen,
                                  [](QPainter& b, QPointF bc, qreal br) { check(b, bc, br, Qt::white, br * 0.22); });
                        });
                    }});
    list.push_back({"apng", "finish", {480, 480}, 16, 90, 0, "client/classroom/res/data/apng/finish.apng", [](QPainter& p, qreal t, int) {
                        // The mark function has no time parameter, so t is captured for the clock,
                        // whose minute hand makes one turn per loop.
                        answerEmblem(p, t, kBlue, [t](QPainter& q, QPointF c, qreal r) {
                            document(q, c, r, Qt::white, QColor(0x9F, 0xD8, 0xFF));
                            clockFace(q, c + QPointF(r * 0.42, r * 0.46), r * 0.3, kOrange, Qt::white, t * 2 * M_PI);
                        });
                    }});
    list.push_back({"apng", "notAnswer", {480, 480}, 16, 90, 0, "client/classroom/res/data/apng/notAnswer.apng", [](QPainter& p, qreal t, int) {
                        answerEmblem(p, t, QColor(0x98, 0xA1, 0xAF), [](QPainter& q, QPointF c, qreal r) { questionMark(q, c, r, Qt::white); });
                    }});
    list.push_back({"apng", "sanhua", {480, 270}, 20, 60, 1, "client/classroom/res/data/apng/sanhua.apng", [](QPainter& p, qreal t, int) {
                        const QPointF centres[] = {{110, 90}, {370, 80}, {240, 170}};
                        const QColor colours[] = {kGold, kRed, kBlue, kGreen, QColor(0xFF, 0x7E, 0xB3)};
                        for (int b = 0; b < 3; ++b) {
                            // The bursts start 0.15 apart and last 0.7 each, so the third ends
                            // exactly at 0.3 + 0.7 = 1.
                            const qreal local = qBound<qreal>(0, (t - b * 0.15) / 0.7, 1);
                            if (local <= 0)
                                continue;
                            for (int i = 0; i < 16; ++i) {
                                const qreal a = i * M_PI / 8 + b;
                                // The square root makes the sparks shoot out and slow down: after
                                // a quarter of the time they are already at 45 of 90 pixels. Drop
                                // and fading grow with time, and the last frame of this
                                // played-once movie is empty.
                                const qreal d = 90 * qSqrt(local);
                                QColor c = colours[(i + b) % 5];
                                c.setAlpha(int(255 * (1 - local)));
                                disc(p, centres[b] + QPointF(d * qCos(a), d * qSin(a) + 30 * local * local), 5, c);
                            }
                        }
                    }});

    // The recording room's operator backdrop: a camera recording, its light pulsing and a level
    // meter moving under it; 260 x 220, looping.
    list.push_back({"apng", "recfillbackground", {260, 220}, 24, 80, 0, "client/classroom/res/data/apng/recfillbackground.apng",
                    [](QPainter& p, qreal t, int) {
                        const QColor body(0x4A, 0x4D, 0x55);
                        const QColor edge(0x6B, 0x70, 0x7A);
                        p.setPen(QPen(edge, 3));
                        p.setBrush(body);
                        p.drawRoundedRect(QRectF(50, 48, 120, 84), 16, 16);
                        QPainterPath lens;
                        lens.moveTo(170, 78);
                        lens.lineTo(214, 56);
                        lens.lineTo(214, 124);
                        lens.lineTo(170, 102);
                        lens.closeSubpath();
                        p.drawPath(lens);
                        disc(p, QPointF(110, 90), 26, edge);
                        disc(p, QPointF(110, 90), 17, QColor(0x2E, 0x31, 0x38));
                        disc(p, QPointF(103, 83), 5, QColor(255, 255, 255, 90));
                        // Starts at its brightest and returns to it at the end of the loop. The
                        // halo's radius moves between 11 and 15 and its alpha between 0 and 90;
                        // the red light itself stays constant.
                        const qreal pulse = 0.5 + 0.5 * qCos(t * 2 * M_PI);
                        QColor halo = kRed;
                        halo.setAlpha(int(90 * pulse));
                        disc(p, QPointF(72, 66), 11 + 4 * pulse, halo);
                        disc(p, QPointF(72, 66), 7, kRed);
                        for (int i = 0; i < 9; ++i) {
                            // The second factor gives each bar its own range, between 0.2 and 1,
                            // and the phase offset of 0.7 moves the peak along the row. The level
                            // stays within 0.25 and 1.
                            const qreal level = 0.25 + 0.75 * qAbs(qSin(t * 2 * M_PI + i * 0.7)) * (0.6 + 0.4 * qCos(i * 1.3));
                            // Heights therefore lie between 16.5 and 42. Each bar is drawn upwards
                            // from y 196, so they all share a base line.
                            const qreal h = 8 + 34 * level;
                            QColor bar = i % 3 == 1 ? kBlue : QColor(0x8C, 0x93, 0x9E);
                            p.setPen(Qt::NoPen);
                            p.setBrush(bar);
                            p.drawRoundedRect(QRectF(62 + i * 16, 196 - h, 8, h), 4, 4);
                        }
                    }});

    // Praise flights: 240 x 240, played once.
    list.push_back({"apng", "flower", {240, 240}, 14, 70, 1, "client/classroom/res/images1/praise/flower.apng",
                    praise([](QPainter& p, QPointF c, qreal r, qreal rot) { flower(p, c, r, rot); })});
    list.push_back({"apng", "thumbs_up", {240, 240}, 14, 70, 1, "client/classroom/res/images1/praise/thumbs_up.apng",
                    praise([](QPainter& p, QPointF c, qreal r, qreal rot) {
                        p.save();
                        p.translate(c);
                        p.rotate(rot);
                        thumbsUp(p, QPointF(0, 0), r);
                        p.restore();
                    })});
    list.push_back({"apng", "crown", {240, 240}, 14, 70, 1, "client/classroom/res/images1/praise/crown.apng",
                    praise([](QPainter& p, QPointF c, qreal r, qreal rot) {
                        p.save();
                        p.translate(c);
                        p.rotate(rot);
                        crown(p, QPointF(0, 0), r);
                        p.restore();
                    })});
    // The extra -20 makes the sweet turn from -60 to -20 degrees, so it comes to rest tilted.
    list.push_back({"apng", "candy", {240, 240}, 14, 70, 1, "client/classroom/res/images1/praise/candy.apng",
                    praise([](QPainter& p, QPointF c, qreal r, qreal rot) { candy(p, c, r, rot - 20); })});
    // The class ranking and the hand-over dialog of the roster.
    const struct {
        const char* name;
        const char* dest;
        QColor light;
        QColor deep;
        int place;
        bool group;
    } medals[] = {
        {"gold_medal", "client/students/res/images/rank_show/gold_medal.png", kGold, kGoldDeep, 1, false},
        {"silver_medal", "client/students/res/images/rank_show/silver_medal.png", QColor(0xD6, 0xDD, 0xE6), QColor(0x8C, 0x99, 0xA8), 2, false},
        {"bronze_medal", "client/students/res/images/rank_show/bronze_medal.png", QColor(0xE8, 0xA3, 0x6A), QColor(0xA8, 0x5A, 0x24), 3, false},
        {"group_gold_medal", "client/students/res/images/rank_show/group_gold_medal.png", kGold, kGoldDeep, 1, true},
        {"group_silver_medal", "client/students/res/images/rank_show/group_silver_medal.png", QColor(0xD6, 0xDD, 0xE6), QColor(0x8C, 0x99, 0xA8), 2, true},
        {"group_bronze_medal", "client/students/res/images/rank_show/group_bronze_medal.png", QColor(0xE8, 0xA3, 0x6A), QColor(0xA8, 0x5A, 0x24), 3, true},
    };
    for (const auto& m : medals) {
        // The whole entry is copied into the function, as the array is gone when it runs.
        list.push_back({"png", m.name, {52, 52}, 1, 100, 0, m.dest,
                        [m](QPainter& p, qreal, int) { medal(p, QSizeF(52, 52), m.light, m.deep, m.place, m.group); }});
    }
    const struct {
        const char* name;
        int kind;
        bool enabled;
    } covers[] = {{"self_studying", 0, true}, {"micro_lecture", 1, true}, {"micro_lecture_disable", 1, false},
                  {"more_exercise", 2, true}, {"more_exercise_disable", 2, false}};
    // Owns the composed paths for the rest of the program. A list never moves its elements when it
    // grows, so the pointers handed to the rows stay valid; in a vector of strings, growth could
    // leave them dangling.
    static std::list<std::string> coverPaths;
    for (const auto& c : covers) {
        coverPaths.push_back(std::string("client/rooms/res/images/studyroom/") + c.name + ".png");
        list.push_back({"png", c.name, {86, 56}, 1, 100, 0, coverPaths.back().c_str(),
                        [c](QPainter& p, qreal, int) { studyCover(p, c.kind, c.enabled); }});
    }
    list.push_back({"png", "yavellogo", {94, 22}, 1, 100, 0, "client/seats/res/images/yavellogo.png", [](QPainter& p, qreal, int) {
                        seatLogo(p, {94, 22}, QStringLiteral("Yavel"), kBlue, QColor(0x1D, 0x91, 0xFC), true);
                    }});
    list.push_back({"png", "halbrooklogo", {94, 22}, 1, 100, 0, "client/seats/res/images/halbrooklogo.png", [](QPainter& p, qreal, int) {
                        seatLogo(p, {94, 22}, QStringLiteral("Halbrook"), kGold, kGoldDeep, false);
                    }});
    // The same marks, larger, on the web views' loading background.
    list.push_back({"png", "logo_yav", {141, 33}, 1, 100, 0, "webview/res/images/logo_yav.png", [](QPainter& p, qreal, int) {
                        seatLogo(p, {141, 33}, QStringLiteral("Yavel"), kBlue, QColor(0x1D, 0x91, 0xFC), true);
                    }});
    list.push_back({"png", "logo_halbrook", {141, 33}, 1, 100, 0, "webview/res/images/logo_halbrook.png", [](QPainter& p, qreal, int) {
                        seatLogo(p, {141, 33}, QStringLiteral("Halbrook"), kGold, kGoldDeep, false);
                    }});
    list.push_back({"png", "webloadtimeout", {176, 124}, 1, 100, 0, "webview/res/images/message/webloadtimeout.png",
                    [](QPainter& p, qreal, int) { webLoadTimeout(p); }});
    list.push_back({"png", "webloadfailed", {176, 124}, 1, 100, 0, "webview/res/images/message/webloadfailed.png",
                    [](QPainter& p, qreal, int) { webLoadFailed(p); }});
    // Eight frames for the spinner's eight dots: one step per frame. Changing one number without
    // the other would make the head skip or linger.
    list.push_back({"gif", "webwait", {60, 60}, 8, 100, 0, "webview/res/gif/wait.gif",
                    [](QPainter& p, qreal t, int) { webPanelSpinner(p, t); }});
    list.push_back({"gif", "webloading", {200, 180}, 16, 70, 0, "webview/res/gif/loading.gif",
                    [](QPainter& p, qreal t, int) { webPageLoading(p, t); }});
    list.push_back({"png", "rank_loading_dark", {156, 136}, 1, 100, 0, "client/students/res/images/rank_show/rank_loading_dark.png",
                    [](QPainter& p, qreal, int) { rankWaiting(p, QColor(0x4E, 0x53, 0x68), QColor(255, 255, 255, 200)); }});
    list.push_back({"png", "rank_loading_light", {156, 136}, 1, 100, 0, "client/students/res/images/rank_show/rank_loading_light.png",
                    [](QPainter& p, qreal, int) { rankWaiting(p, QColor(0xC9, 0xD1, 0xDE), QColor(0x5A, 0x62, 0x74)); }});
    // The asset's name differs from its file name here. As `right` it would share a frame folder
    // with the answer animation above, and the one would overwrite the first frame of the other.
    list.push_back({"png", "tutor_accepted", {48, 48}, 1, 100, 0, "client/students/res/images/uifeatrue/right.png",
                    [](QPainter& p, qreal, int) {
                        disc(p, QPointF(24, 24), 22, kGreen);
                        check(p, QPointF(24, 24), 20, Qt::white, 5);
                    }});

    // The roster: the AI lesson's "current lesson only" tick, the student's three lesson stars
    // and the empty roster.
    list.push_back({"png", "roster_checkbox", {12, 12}, 1, 100, 0, "client/students/res/images/checkbox.png",
                    [](QPainter& p, qreal, int) {
                        p.setPen(Qt::NoPen);
                        p.setBrush(kRed);
                        p.drawRoundedRect(QRectF(0, 0, 12, 12), 2, 2);
                        stroke(p, Qt::white, 1.6);
                        p.drawPolyline(QPolygonF({QPointF(2.8, 6.2), QPointF(5.0, 8.4), QPointF(9.4, 3.6)}));
                    }});
    // The three stars differ in the ground's colours and in the small mark. The mark function is
    // copied into the result, since the one passed in is a temporary.
    const auto lessonStar = [](QColor light, QColor deep, const std::function<void(QPainter&)>& mark) {
        return [light, deep, mark](QPainter& p, qreal, int) {
            QRadialGradient g(QPointF(14, 12), 26);
            g.setColorAt(0, light);
            g.setColorAt(1, deep);
            disc(p, QPointF(20, 20), 19, g);
            // The star is centred one pixel below the disc. Five points reach less far down than
            // up: from y 8 to about 31.5, which puts its middle near the disc's centre at 20.
            star(p, QPointF(20, 21), 13, 5.6, 5, 0, QColor(255, 255, 255, 235));
            mark(p);
        };
    };
    list.push_back({"png", "star_signon", {40, 40}, 1, 100, 0, "client/students/res/images/uifeatrue/star_signon.png",
                    lessonStar(QColor(0x7F, 0xD3, 0xFF), kBlue, [](QPainter& p) {
                        stroke(p, kBlue.darker(130), 2.2);
                        p.drawPolyline(QPolygonF({QPointF(16, 21), QPointF(19, 24), QPointF(24.5, 18)}));
                    })});
    list.push_back({"png", "star_praise", {40, 40}, 1, 100, 0, "client/students/res/images/uifeatrue/star_praise.png",
                    lessonStar(QColor(0xFF, 0xB0, 0x7A), QColor(0xFF, 0x6A, 0x3D), [](QPainter& p) {
                        disc(p, QPointF(20, 21.5), 3.2, QColor(0xFF, 0x6A, 0x3D));
                    })});
    list.push_back({"png", "star_coin", {40, 40}, 1, 100, 0, "client/students/res/images/uifeatrue/star_coin.png",
                    lessonStar(QColor(0xFF, 0xE8, 0x8A), kGoldDeep, [](QPainter& p) { coin(p, QPointF(20, 21.5), 4.2); })});
    // The running automatic on-table: a red dot that pulses.
    list.push_back({"gif", "redpoint", {12, 12}, 10, 100, 0, "client/students/res/gif/redpoint.gif",
                    [](QPainter& p, qreal t, int) {
                        // The halo starts full and returns to that at the loop. At its widest, 4 +
                        // 2 = 6, it just fills the 12 pixel canvas; the solid dot inside stays at
                        // 3.6.
                        const qreal glow = 0.5 + 0.5 * qCos(t * 2 * M_PI);
                        QColor halo(0xFA, 0x64, 0x5C, int(70 + 110 * glow));
                        disc(p, QPointF(6, 6), 4 + 2 * glow, halo);
                        disc(p, QPointF(6, 6), 3.6, QColor(0xFA, 0x64, 0x5C));
                    }});
    list.push_back({"png", "no_data_img", {260, 216}, 1, 100, 0, "client/students/res/images/message/no-data-img.png",
                    [](QPainter& p, qreal, int) {
                        const QColor body(0x4E, 0x53, 0x68);
                        p.setPen(Qt::NoPen);
                        p.setBrush(QColor(255, 255, 255, 18));
                        p.drawEllipse(QRectF(40, 170, 180, 28));
                        // An open, empty box.
                        QPainterPath back;
                        back.moveTo(62, 96);
                        back.lineTo(130, 70);
                        back.lineTo(198, 96);
                        back.lineTo(130, 122);
                        back.closeSubpath();
                        // The order gives the depth: the dark inside first, then the two front
                        // faces, then the lighter flaps folded over them. All share the corners
                        // (62, 96), (130, 122) and (198, 96), so moving one means changing each
                        // shape.
                        p.setBrush(body.darker(140));
                        p.drawPath(back);
                        QPainterPath front;
                        front.moveTo(62, 96);
                        front.lineTo(130, 122);
                        front.lineTo(198, 96);
                        front.lineTo(198, 160);
                        front.lineTo(130, 186);
                        front.lineTo(62, 160);
                        front.closeSubpath();
                        p.setBrush(body);
                        p.drawPath(front);
                        p.setBrush(body.lighter(125));
                        p.drawPolygon(QPolygonF({QPointF(62, 96), QPointF(130, 122), QPointF(110, 146), QPointF(40, 120)}));
                        p.drawPolygon(QPolygonF({QPointF(198, 96), QPointF(130, 122), QPointF(150, 146), QPointF(220, 120)}));
                        stroke(p, QColor(255, 255, 255, 60), 2);
                        p.drawLine(QPointF(130, 122), QPointF(130, 186));
                        sparkle(p, QPointF(86, 46), 9, QColor(255, 255, 255, 90));
                        sparkle(p, QPointF(176, 34), 6, QColor(255, 255, 255, 70));
                        disc(p, QPointF(150, 50), 3, QColor(255, 255, 255, 60));
                    }});

    // The built-in themes' window and chat backgrounds (drawn at half the window's size; the
    // widgets stretch them).
    const auto themeBackground = [](QSize size, QColor top, QColor bottom, QColor glow, unsigned seed) {
        return [size, top, bottom, glow, seed](QPainter& p, qreal, int) {
            QLinearGradient g(0, 0, size.width() * 0.3, size.height());
            g.setColorAt(0, top);
            g.setColorAt(1, bottom);
            p.fillRect(QRect(QPoint(0, 0), size), g);
            unsigned s = seed;
            for (int i = 0; i < 5; ++i) {
                s = s * 1103515245u + 12345u;
                const qreal x = (s >> 8) % size.width();
                s = s * 1103515245u + 12345u;
                const qreal y = (s >> 8) % size.height();
                // The radius is 0.18, 0.24, 0.30 or 0.36 of the height: 69 to 138 pixels for the
                // window picture and 115 to 230 for the taller chat one.
                const qreal r = size.height() * (0.18 + 0.06 * ((s >> 20) % 4));
                QRadialGradient light(QPointF(x, y), r);
                QColor inner = glow;
                // The lights are faint in the middle and fade out fully at the rim, so no edge
                // shows where they overlap.
                inner.setAlpha(34);
                QColor outer = glow;
                outer.setAlpha(0);
                light.setColorAt(0, inner);
                light.setColorAt(1, outer);
                p.setPen(Qt::NoPen);
                p.setBrush(light);
                p.drawEllipse(QPointF(x, y), r, r);
            }
        };
    };
    const QSize windowSize(683, 384);
    const QSize chatSize(320, 640);
    const QColor white(255, 255, 255);
    const struct {
        const char* name;
        bool chat;
        QColor top, bottom, glow;
    } backgrounds[] = {
        {"bg_container", false, QColor(0x33, 0x33, 0x33), QColor(0x24, 0x24, 0x24), QColor(0x5F, 0x60, 0x67)},
        {"bg_container_prism", false, QColor(0xFF, 0xD6, 0xE9), QColor(0xFF, 0xB3, 0xD6), white},
        {"bg_container_space", false, QColor(0xD2, 0xE9, 0xFF), QColor(0xA8, 0xD2, 0xFF), white},
        {"bg_container_purple", false, QColor(0xD0, 0xD5, 0xFF), QColor(0xAE, 0xB7, 0xFF), white},
        {"bg_container_group", false, QColor(0x35, 0x3A, 0x5E), QColor(0x25, 0x29, 0x4C), QColor(0x81, 0x87, 0xB3)},
        {"bg_windmill", true, QColor(0xFF, 0xE0, 0xEE), QColor(0xFF, 0xC4, 0xDF), white},
        {"bg_space", true, QColor(0xDC, 0xEE, 0xFF), QColor(0xBF, 0xE0, 0xFF), white},
        {"bg_purple", true, QColor(0xDA, 0xDE, 0xFF), QColor(0xB5, 0xBD, 0xFF), white},
        {"bg_group", true, QColor(0x3E, 0x44, 0x6E), QColor(0x29, 0x2E, 0x55), QColor(0x81, 0x87, 0xB3)},
    };
    // Each picture gets its own seed, 3 for the first and 19 for the ninth, so their lights lie in
    // different places. The seed depends on the position in the list: inserting or moving a row
    // changes all pictures after it.
    unsigned seed = 3;
    for (const auto& b : backgrounds) {
        // Static, as the rows keep pointers to these strings after the function returns.
        static std::list<std::string> names;
        names.push_back(std::string("core/res/images/background/") + b.name + ".png");
        const QSize size = b.chat ? chatSize : windowSize;
        list.push_back({"png", b.name, size, 1, 100, 0, names.back().c_str(), themeBackground(size, b.top, b.bottom, b.glow, seed)});
        seed += 2;
    }

    // The lobby window's soft shadow, in eight pieces: the edges are stretched along the window,
    // the corners drawn as they are. Each piece is 20 px deep, darkest at the window's side.
    const auto shadow = [](int dx, int dy) {
        return [dx, dy](QPainter& p, qreal, int) {
            const QColor dark(0, 0, 0, 70);
            const QColor clear(0, 0, 0, 0);
            if (dx != 0 && dy != 0) {
                // The corner's centre is the window's corner: the piece's inner corner.
                const QPointF inner(dx < 0 ? 20 : 0, dy < 0 ? 20 : 0);
                QRadialGradient g(inner, 20);
                g.setColorAt(0, dark);
                g.setColorAt(1, clear);
                p.fillRect(QRect(0, 0, 20, 20), g);
                return;
            }
            // An edge piece is a single pixel long, because its colour changes only across the
            // edge.
            const QSize size = dx != 0 ? QSize(20, 1) : QSize(1, 20);
            // Runs from the window's side outwards. For the left piece that is from x 20 to x 0,
            // for the right one from 0 to 20; the unused axis is 0 at both ends.
            QLinearGradient g(dx < 0 ? 20 : 0, dy < 0 ? 20 : 0, dx > 0 ? 20 : 0, dy > 0 ? 20 : 0);
            g.setColorAt(0, dark);
            g.setColorAt(1, clear);
            p.fillRect(QRect(QPoint(0, 0), size), g);
        };
    };
    const struct {
        const char* name;
        int dx, dy;
    } shadowPieces[] = {{"left", -1, 0},     {"right", 1, 0},      {"top", 0, -1},        {"bottom", 0, 1},
                        {"left_top", -1, -1}, {"right_top", 1, -1}, {"left_bottom", -1, 1}, {"right_bottom", 1, 1}};
    for (const auto& piece : shadowPieces) {
        static std::list<std::string> names;
        // Two strings are added for each piece, first the name and then the path. The row below
        // finds them again as the last but one and the last element, so the order matters.
        names.push_back(std::string("shadow_") + piece.name);
        names.push_back(std::string("client/shellbase/res/images/shadow/shadow_") + piece.name + ".png");
        const QSize size = piece.dx != 0 && piece.dy != 0 ? QSize(20, 20) : piece.dx != 0 ? QSize(20, 1) : QSize(1, 20);
        list.push_back({"png", std::prev(names.end(), 2)->c_str(), size, 1, 100, 0, names.back().c_str(), shadow(piece.dx, piece.dy)});
    }

    // The upload board's row icons: a recorded AI lesson and a replay.
    const auto uploadIcon = [](QSize size, QColor band, bool ai) {
        return [size, band, ai](QPainter& p, qreal, int) {
            const qreal w = size.width();
            const qreal h = size.height();
            QPainterPath sheet;
            sheet.moveTo(0, h * 0.06);
            sheet.lineTo(w * 0.7, h * 0.06);
            // The corner is cut at 45 degrees, as it comes down by the same 0.3 of the width that
            // the line before left free at the top.
            sheet.lineTo(w, h * 0.06 + w * 0.3);
            sheet.lineTo(w, h);
            sheet.lineTo(0, h);
            sheet.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xF2, 0xF4, 0xF8));
            p.drawPath(sheet);
            p.setBrush(band);
            p.drawRect(QRectF(0, h * 0.62, w, h * 0.38));
            if (ai) {
                QFont f = font(int(h * 0.3), true);
                p.setFont(f);
                p.setPen(Qt::white);
                p.drawText(QRectF(0, h * 0.62, w, h * 0.38), Qt::AlignCenter, QStringLiteral("AI"));
            } else {
                p.setBrush(Qt::white);
                // The middle of the band, which covers 0.62 to 1 of the height: 0.62 + 0.19 =
                // 0.81.
                const QPointF c(w * 0.5, h * 0.81);
                const qreal r = h * 0.12;
                p.drawPolygon(QPolygonF({c + QPointF(-r * 0.7, -r), c + QPointF(r, 0), c + QPointF(-r * 0.7, r)}));
            }
            stroke(p, band, h * 0.05);
            p.drawLine(QPointF(w * 0.18, h * 0.3), QPointF(w * 0.62, h * 0.3));
            p.drawLine(QPointF(w * 0.18, h * 0.45), QPointF(w * 0.82, h * 0.45));
        };
    };
    list.push_back({"png", "upload_ai", {25, 30}, 1, 100, 0, "client/shellbase/res/images/upload/ai.png",
                    uploadIcon(QSize(25, 30), kBlue, true)});
    list.push_back({"png", "upload_replay", {50, 60}, 1, 100, 0, "client/shellbase/res/images/upload/replay.png",
                    uploadIcon(QSize(50, 60), kRed, false)});

    // The video PK (client/activities): pictures, the flower movie, the transition movie.
    const auto pk = [&list](const char* name, QSize size, Draw draw) {
        // Frame folders are named by asset: "pk_" keeps them apart from the classroom's.
        static std::list<std::string> names;
        // All calls of this function share the one static list, so the strings from earlier calls
        // stay in place. The name is the last but one element and the path the last.
        names.push_back(std::string("pk_") + name);
        names.push_back(std::string("client/activities/res/images/pk/") + name + ".png");
        // These pictures have one frame and a plays value of 1. main tests for a single frame
        // first; otherwise its played-once formula would divide by frames - 1 = 0.
        list.push_back({"png", std::prev(names.end(), 2)->c_str(), size, 1, 100, 1, names.back().c_str(), std::move(draw)});
    };
    pk("pkresultbg", {960, 540}, [](QPainter& p, qreal, int) {
        pkSplit(p, QSize(960, 540));
        // A dark veil of 110 out of 255, about 43%, over the split picture. The student background
        // further down uses 60, about 24%, and so stays brighter.
        p.fillRect(QRect(0, 0, 960, 540), QColor(0, 0, 0, 110));
    });
    pk("pkresultlist", {730, 442}, [](QPainter& p, qreal, int) {
        // The panel begins 30 pixels down, so the title, 60 high, sits half above its upper edge.
        // Title and inner strip are both centred on x 365, half of the 730.
        pkPanel(p, QRectF(0, 30, 730, 412), QColor(0x3B, 0x2C, 0x7E), QColor(0x24, 0x1A, 0x52), 24);
        pkPanel(p, QRectF(215, 0, 300, 60), kGold, kGoldDeep, 30);
        pkText(p, QRectF(215, 0, 300, 60), QStringLiteral("PK 结果"), 28, Qt::white);
        pkPanel(p, QRectF(290, 66, 150, 30), QColor(0xFF, 0xF3, 0xDC), QColor(0xFF, 0xE6, 0xB8), 15);
    });
    pk("crownwingroup", {140, 112}, [](QPainter& p, qreal, int) { pkCrown(p, QSize(140, 112), kGold, QStringLiteral("WIN")); });
    pk("crownwinpeople", {140, 112}, [](QPainter& p, qreal, int) { pkCrown(p, QSize(140, 112), kGold, QStringLiteral("WIN")); });
    pk("crowncomeon", {140, 112}, [](QPainter& p, qreal, int) { pkCrown(p, QSize(140, 112), QColor(0xB8, 0xC2, 0xD6), QStringLiteral("加油")); });
    pk("crowndraw", {140, 112}, [](QPainter& p, qreal, int) { pkCrown(p, QSize(140, 112), QColor(0xFF, 0xB3, 0x47), QStringLiteral("平局")); });
    pk("pkvs", {340, 140}, [](QPainter& p, qreal, int) { pkText(p, QRectF(0, 0, 340, 140), QStringLiteral("VS"), 96, kGold); });
    pk("pkdraw", {340, 140}, [](QPainter& p, qreal, int) { pkText(p, QRectF(0, 0, 340, 140), QStringLiteral("平局"), 80, kGold); });
    pk("1v1head", {400, 384}, [](QPainter& p, qreal, int) {
        pkPanel(p, QRectF(0, 0, 400, 384), QColor(255, 255, 255, 60), QColor(255, 255, 255, 20), 24);
    });
    pk("circlegolden", {208, 208}, [](QPainter& p, qreal, int) { pkRing(p, QSize(208, 208), QColor(0xFF, 0xE0, 0x7A), kGoldDeep); });
    pk("circlesilvery", {208, 208}, [](QPainter& p, qreal, int) { pkRing(p, QSize(208, 208), QColor(0xF2, 0xF4, 0xF8), QColor(0x9A, 0xA3, 0xB5)); });
    pk("coin", {40, 40}, [](QPainter& p, qreal, int) { coin(p, QPointF(20, 20), 18); });
    pk("praise", {40, 40}, [](QPainter& p, qreal, int) {
        disc(p, QPointF(20, 20), 18, QColor(0xFF, 0x8A, 0x3D));
        pkText(p, QRectF(0, 0, 40, 40), QStringLiteral("赞"), 20, Qt::white);
    });
    pk("transitionpage", {1366, 728}, [](QPainter& p, qreal, int) { pkSplit(p, QSize(1366, 728)); });
    pk("transpagegroupa", {384, 464}, [](QPainter& p, qreal, int) {
        pkPanel(p, QRectF(0, 0, 384, 464), kPkBlue.lighter(130), kPkBlue.darker(130), 40);
        pkText(p, QRectF(0, 0, 384, 464), QStringLiteral("A"), 220, Qt::white);
    });
    pk("transpagegroupb", {384, 464}, [](QPainter& p, qreal, int) {
        pkPanel(p, QRectF(0, 0, 384, 464), kPkPurple.lighter(130), kPkPurple.darker(130), 40);
        pkText(p, QRectF(0, 0, 384, 464), QStringLiteral("B"), 220, Qt::white);
    });
    // Shared by the left and right pages, which differ only in colour. The circle is outlined and
    // stays transparent inside. The rows capture this function by copy, because it is a local that
    // no longer exists when they draw.
    const auto frame = [](QPainter& p, QColor color) {
        p.setPen(QPen(color.lighter(140), 10));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(140, 56, 304, 304));
        pkPanel(p, QRectF(80, 420, 432, 140), color, color.darker(150), 30);
    };
    pk("transpageleft", {592, 564}, [frame](QPainter& p, qreal, int) { frame(p, kPkBlue); });
    pk("transpageright", {592, 564}, [frame](QPainter& p, qreal, int) { frame(p, kPkPurple); });
    // A radius of 16 is half of the 32 pixel height, so the bar has round ends.
    pk("progressblue", {902, 32}, [](QPainter& p, qreal, int) {
        pkPanel(p, QRectF(0, 0, 902, 32), QColor(0x6C, 0xC4, 0xFF), kPkBlue, 16);
    });
    pk("progressred", {902, 32}, [](QPainter& p, qreal, int) {
        pkPanel(p, QRectF(0, 0, 902, 32), QColor(0xFF, 0x86, 0x88), kRed, 16);
    });
    pk("pklightning", {48, 72}, [](QPainter& p, qreal, int) { pkLightning(p, QSize(48, 72)); });
    pk("pk", {174, 112}, [](QPainter& p, qreal, int) {
        pkPanel(p, QRectF(4, 10, 166, 92), kRed, QColor(0xB0, 0x20, 0x30), 46);
        pkText(p, QRectF(4, 10, 166, 92), QStringLiteral("PK"), 60, kGold);
    });
    pk("studentpkbg", {1366, 768}, [](QPainter& p, qreal, int) {
        pkSplit(p, QSize(1366, 768));
        p.fillRect(QRect(0, 0, 1366, 768), QColor(0, 0, 0, 60));
    });
    pk("type_checked", {76, 64}, [](QPainter& p, qreal, int) {
        // A triangle that fills the upper right half of the picture. The tick at (54, 20) lies
        // well inside it, as the slanting edge is at y 45 there.
        QPainterPath tab;
        tab.moveTo(0, 0);
        tab.lineTo(76, 0);
        tab.lineTo(76, 64);
        tab.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawPath(tab);
        check(p, QPointF(54, 20), 14, Qt::white, 5);
    });
    // Entered directly and not through pk(), which makes single pictures. The name carries the
    // prefix itself, so its folder stays apart from the praise flower's.
    list.push_back({"apng", "pk_flower", {468, 546}, 20, 80, 1, "client/activities/res/images/pk/flower.apng",
                    [](QPainter& p, qreal t, int) { pkPetals(p, QSize(468, 546), t); }});
    list.push_back({"apng", "pkmovie", {960, 512}, 12, 200, 1, "client/activities/res/data/apng/pkmovie.apng",
                    [](QPainter& p, qreal t, int) {
                        // Grows from 0.6 to 1.2 in the first two thirds of the movie, overshooting
                        // to about 1.26, and then holds.
                        const qreal s = 0.6 + 0.6 * easeOutBack(qMin<qreal>(1, t * 1.5));
                        p.save();
                        // Puts the origin at the centre of the 960 x 512 canvas, so the scaling
                        // spreads from there. The text box is centred on the origin for the same
                        // reason.
                        p.translate(480, 256);
                        p.scale(s, s);
                        pkText(p, QRectF(-200, -90, 400, 180), QStringLiteral("VS"), 150, kGold);
                        p.restore();
                        for (int i = 0; i < 8; ++i) {
                            const qreal a = i * M_PI / 4 + t;
                            // Eight sparks fly out on an ellipse while turning by one radian in
                            // all. They shrink from radius 12 to 2 and have faded completely at t
                            // = 1, leaving the letters alone.
                            disc(p, QPointF(480 + 300 * t * qCos(a), 256 + 180 * t * qSin(a)), 10 * (1 - t) + 2,
                                 QColor(255, 255, 255, int(200 * (1 - t))));
                        }
                    }});
    return list;
}

} // namespace

// Takes the output folder as its only argument and ends with 2 when it is absent. Each asset is
// drawn frame by frame into a folder of its own, and its manifest line is printed once its frames
// are done.
int main(int argc, char** argv)
{
    // Fonts need a QGuiApplication, even when painting only into images, so it is created before
    // anything is drawn.
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    for (const Asset& asset : assets()) {
        const QString folder = out + QLatin1Char('/') + QLatin1String(asset.name);
        QDir().mkpath(folder);
        for (int frame = 0; frame < asset.frames; ++frame) {
            // A new image has undefined contents, so it is cleared to transparent before use. Each
            // frame starts empty and with a fresh painter, so no pen, brush or transform carries
            // over from the one before.
            QImage image(asset.size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            // Looping animations run 0 .. (n-1)/n, played-once ones 0 .. 1.
            const qreal t = asset.frames == 1 ? 0
                            : asset.plays == 0 ? qreal(frame) / asset.frames
                                               : qreal(frame) / (asset.frames - 1);
            asset.draw(painter, t, frame);
            // Painting has to be finished before the image is saved.
            painter.end();
            // Three digits with leading zeros, such as frame_007.png, keep the files in order when
            // sorted by name.
            image.save(folder + QStringLiteral("/frame_%1.png").arg(frame, 3, 10, QLatin1Char('0')));
        }
        std::printf("%s %s %d %d %s\n", asset.kind, asset.name, asset.delay, asset.plays, asset.dest);
    }
    // The benchmark plays the answer animation beside the same frames as a GIF.
    std::printf("gif right %d %d %s\n", 90, 0, "bench/classroom/right.gif");
    return 0;
}
