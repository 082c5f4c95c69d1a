#pragma once
// The texts a widget paints, each with the font family and pixel size it is drawn in: the widget
// (with or without its children) is rendered onto a device whose paint engine keeps every text item
// (style sheets, QFont and painter fonts alike) and draws nothing else.
#include <QApplication>
#include <QFontDatabase>
#include <QGraphicsEffect>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QString>
#include <QTextItem>
#include <QWidget>

namespace YqPaintedTexts {

struct Text {
    QString text;
    QString family;
    qreal pixelSize = 0; // a point size counts at the device's 96 dpi
};

namespace detail {

class Engine : public QPaintEngine
{
public:
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    QList<Text> texts;
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override
    {
        const QFont font = item.font();
        const qreal pixels = font.pixelSize() > 0 ? qreal(font.pixelSize()) : font.pointSizeF() * 96 / 72;
        texts.append({item.text(), font.family(), pixels});
    }
    Type type() const override { return QPaintEngine::User; }
};

class Device : public QPaintDevice
{
public:
    explicit Device(const QSize& size) : m_size(size) {}
    Engine engine;
    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&engine); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize m_size;
};

} // namespace detail

// Renders `widget` (with its children) and returns what it drew as text, in painting order. A
// child under a graphics effect paints into a picture first: render that child itself.
inline QList<Text> of(QWidget* widget)
{
    widget->ensurePolished();
    detail::Device device(widget->size().expandedTo(QSize(1, 1)));
    widget->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return device.engine.texts;
}

// What `widget` itself paints as text, without its children: each text then has its one painter.
// A graphics effect on the widget (which would paint it into a picture) is off while it renders.
inline QList<Text> ofItself(QWidget* widget)
{
    widget->ensurePolished();
    detail::Device device(widget->size().expandedTo(QSize(1, 1)));
    QGraphicsEffect* effect = widget->graphicsEffect();
    const bool effectOn = effect && effect->isEnabled();
    if (effectOn)
        effect->setEnabled(false);
    widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    if (effectOn)
        effect->setEnabled(true);
    return device.engine.texts;
}

// The icon font's code points: the private-use area.
inline bool isIconText(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF)
            return true;
    return false;
}

// The families `widget` draws `text` in (a text containing it), one entry per text item.
inline QStringList familiesOf(QWidget* widget, const QString& text)
{
    QStringList families;
    for (const Text& item : of(widget))
        if (item.text.contains(text))
            families << item.family;
    return families;
}

// The texts `widget` paints in a family this machine does not have, as "text (family)": another
// font stands in for them. The platform's default family (which may be a name only fontconfig
// resolves) is not counted. Empty when every text has its font.
inline QStringList inMissingFamilies(QWidget* widget)
{
    QStringList installed = QFontDatabase().families();
    installed << QApplication::font().family() << QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    QStringList missing;
    for (const Text& item : of(widget))
        if (!installed.contains(item.family, Qt::CaseInsensitive))
            missing << item.text + QStringLiteral(" (") + item.family + QLatin1Char(')');
    return missing;
}

} // namespace YqPaintedTexts
