#include "YqNamaAssets.h"

#include "YqNamaStandIn.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace YqNamaAssets {

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<int>(text.size()));
}

// A picture drawn by `draw` on a transparent (sticker) or opaque (background) canvas, as PNG.
QByteArray picture(int width, int height, const std::function<void(QPainter&)>& draw)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QPainterPath heart(QPointF centre, qreal size)
{
    QPainterPath path;
    const qreal x = centre.x();
    const qreal y = centre.y();
    path.moveTo(x, y + size * 0.35);
    path.cubicTo(x - size * 0.9, y - size * 0.25, x - size * 0.35, y - size * 0.85, x, y - size * 0.3);
    path.cubicTo(x + size * 0.35, y - size * 0.85, x + size * 0.9, y - size * 0.25, x, y + size * 0.35);
    return path;
}

QByteArray bunnyIcon()
{
    return picture(96, 96, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        for (int side : {-1, 1}) {
            p.save();
            p.translate(48 + side * 18, 50);
            p.rotate(side * 12);
            p.setBrush(QColor(250, 250, 250));
            p.drawEllipse(QRectF(-13, -42, 26, 74));
            p.setBrush(QColor(247, 160, 190));
            p.drawEllipse(QRectF(-7, -34, 14, 56));
            p.restore();
        }
    });
}

QByteArray glassesIcon()
{
    return picture(96, 96, [](QPainter& p) {
        p.setPen(QPen(QColor(30, 30, 30), 5));
        p.setBrush(QColor(40, 60, 90, 220));
        p.drawRoundedRect(QRectF(8, 34, 34, 26), 9, 9);
        p.drawRoundedRect(QRectF(54, 34, 34, 26), 9, 9);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(40, 36, 16, 12), 0, 180 * 16);
        p.setPen(QPen(QColor(255, 255, 255, 150), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(15, 42), QPointF(24, 40));
        p.drawLine(QPointF(61, 42), QPointF(70, 40));
    });
}

QByteArray crownIcon()
{
    return picture(96, 96, [](QPainter& p) {
        QPainterPath crown;
        crown.moveTo(14, 70);
        crown.lineTo(10, 28);
        crown.lineTo(30, 48);
        crown.lineTo(48, 18);
        crown.lineTo(66, 48);
        crown.lineTo(86, 28);
        crown.lineTo(82, 70);
        crown.closeSubpath();
        QLinearGradient gold(0, 18, 0, 70);
        gold.setColorAt(0, QColor(255, 224, 102));
        gold.setColorAt(1, QColor(222, 160, 20));
        p.setPen(QPen(QColor(170, 115, 10), 2));
        p.setBrush(gold);
        p.drawPath(crown);
        p.drawRect(QRectF(14, 70, 68, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 40, 60));
        p.drawEllipse(QPointF(48, 58), 6, 6);
        p.setBrush(QColor(40, 120, 220));
        p.drawEllipse(QPointF(28, 62), 4.5, 4.5);
        p.drawEllipse(QPointF(68, 62), 4.5, 4.5);
    });
}

QByteArray heartsIcon()
{
    return picture(96, 96, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(236, 64, 96));
        p.drawPath(heart(QPointF(48, 52), 40));
        p.setBrush(QColor(250, 120, 150));
        p.drawPath(heart(QPointF(20, 26), 18));
        p.drawPath(heart(QPointF(78, 22), 15));
    });
}

QByteArray beachPicture()
{
    return picture(160, 120, [](QPainter& p) {
        QLinearGradient sky(0, 0, 0, 60);
        sky.setColorAt(0, QColor(90, 170, 235));
        sky.setColorAt(1, QColor(190, 225, 250));
        p.fillRect(QRectF(0, 0, 160, 62), sky);
        p.fillRect(QRectF(0, 62, 160, 22), QColor(40, 130, 190));
        p.fillRect(QRectF(0, 84, 160, 36), QColor(238, 214, 160));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 214, 70));
        p.drawEllipse(QPointF(126, 24), 13, 13);
        p.setPen(QPen(QColor(255, 255, 255, 180), 2));
        p.drawLine(QPointF(12, 72), QPointF(40, 72));
        p.drawLine(QPointF(70, 78), QPointF(104, 78));
    });
}

QByteArray forestPicture()
{
    return picture(160, 120, [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 160, 120), QColor(200, 230, 245));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 180, 90));
        p.drawEllipse(QRectF(-40, 70, 150, 90));
        p.setBrush(QColor(90, 155, 70));
        p.drawEllipse(QRectF(60, 64, 160, 100));
        for (int i = 0; i < 5; ++i) {
            const qreal x = 16 + i * 32;
            const qreal base = 96 + (i % 2) * 8;
            p.setBrush(QColor(110, 80, 50));
            p.drawRect(QRectF(x - 3, base - 8, 6, 14));
            QPolygonF tree;
            tree << QPointF(x, base - 48) << QPointF(x - 15, base - 6) << QPointF(x + 15, base - 6);
            p.setBrush(QColor(30 + i * 6, 110 + i * 8, 60));
            p.drawPolygon(tree);
        }
    });
}

QByteArray studyPicture()
{
    return picture(160, 120, [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 160, 120), QColor(236, 228, 214));
        p.fillRect(QRectF(0, 100, 160, 20), QColor(170, 130, 95));
        p.fillRect(QRectF(96, 14, 52, 42), QColor(160, 205, 235));
        p.setPen(QPen(QColor(250, 250, 250), 4));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(96, 14, 52, 42));
        p.drawLine(QPointF(122, 14), QPointF(122, 56));
        p.setPen(Qt::NoPen);
        p.fillRect(QRectF(10, 20, 70, 78), QColor(125, 85, 55));
        const QColor books[] = {QColor(200, 70, 60), QColor(60, 110, 170), QColor(230, 180, 60),
                                QColor(80, 150, 100), QColor(150, 90, 160)};
        for (int shelf = 0; shelf < 3; ++shelf) {
            const qreal top = 24 + shelf * 25;
            for (int i = 0; i < 6; ++i)
                p.fillRect(QRectF(14 + i * 10.5, top + (i % 3), 8, 20 - (i % 3)), books[(i + shelf) % 5]);
            p.fillRect(QRectF(10, top + 20, 70, 3), QColor(95, 62, 40));
        }
    });
}

struct Sticker
{
    const char* name;
    int marker;
    QByteArray (*icon)();
};

struct Background
{
    const char* name;
    QByteArray (*picture)();
};

const Sticker kStickers[] = {
    {"bunny", 210, bunnyIcon},
    {"crown", 230, crownIcon},
    {"glasses", 60, glassesIcon},
    {"hearts", 150, heartsIcon},
};

const Background kBackgrounds[] = {
    {"beach", beachPicture},
    {"forest", forestPicture},
    {"study", studyPicture},
};

} // namespace

bool writePackages(const QString& root)
{
    return writeFile(root + QStringLiteral("/ai_face_processor_pc.bundle"), bytes(YqNamaStandIn::modelPackage()))
        && writeFile(root + QStringLiteral("/face_beautification.bundle"), bytes(YqNamaStandIn::beautificationPackage()));
}

QString writeSticker(const QString& root, const QString& name, int marker, const QByteArray& iconPng)
{
    const QString folder = root + QStringLiteral("/stiker/") + name;
    const QString bundle = folder + QLatin1Char('/') + name + QStringLiteral(".bundle");
    if (!writeFile(bundle, bytes(YqNamaStandIn::stickerPackage(marker)))
        || !writeFile(folder + QLatin1Char('/') + name + QStringLiteral(".png"), iconPng))
        return QString();
    return bundle;
}

QString writeBackground(const QString& root, const QString& name, const QByteArray& picturePng)
{
    const QString folder = root + QStringLiteral("/background/") + name;
    const QString bundle = folder + QLatin1Char('/') + name + QStringLiteral(".bundle");
    if (!writeFile(bundle, bytes(YqNamaStandIn::backgroundPackage()))
        || !writeFile(folder + QLatin1Char('/') + name + QStringLiteral(".png"), picturePng))
        return QString();
    return bundle;
}

bool writeShipped(const QString& root, QString* error)
{
    const QString target = QDir::cleanPath(QDir(root).absolutePath());
    const QString staging = target + QStringLiteral(".part");
    QDir(staging).removeRecursively();
    bool ok = writePackages(staging);
    for (const Sticker& sticker : kStickers)
        ok = ok && !writeSticker(staging, QString::fromLatin1(sticker.name), sticker.marker, sticker.icon()).isEmpty();
    for (const Background& background : kBackgrounds)
        ok = ok && !writeBackground(staging, QString::fromLatin1(background.name), background.picture()).isEmpty();
    if (!ok) {
        QDir(staging).removeRecursively();
        if (error)
            *error = QStringLiteral("cannot write the beauty assets in %1").arg(staging);
        return false;
    }
    QDir(target).removeRecursively();
    if (!QDir().rename(staging, target)) {
        QDir(staging).removeRecursively();
        if (error)
            *error = QStringLiteral("cannot move the beauty assets to %1").arg(target);
        return false;
    }
    return true;
}

} // namespace YqNamaAssets
