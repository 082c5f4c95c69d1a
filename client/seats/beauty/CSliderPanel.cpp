/*
 * Builds one row per numeric beauty parameter and carries each slider's position to
 * FaceUnity::SetBeautyParam. A row turns the position into a parameter value on valueChanged
 * without applying it, so a drag does not reach the filter until the mouse button goes up. A
 * release travels through sigFaceItemChanged to onFaceItemValueChanged, which applies the value
 * and may send an analytics event. A wheel or key step travels through sigFaceItemStepped and only
 * applies the value. Both paths rely on the row's paramValue being up to date before their signal
 * goes out.
 */
#include "CSliderPanel.h"

#include "FaceUnity.h"
#include "WidgetFont.h"
#include "YqTrackAgent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>

namespace {

struct SliderParam
{
    const char* name;
    const char* label;
};

// Rows appear in this order. Each name is looked up in the filter's beautyParams, so an entry the
// filter does not have adds no row.
const SliderParam kParams[] = {
    {"color_level", "亮度调整"},
    {"red_level", "红润调整"},
    {"eye_enlarging", "大眼调整"},
    {"cheek_thinning", "瘦脸调整"},
    {"blur_level", "磨皮调整"},
};

} // namespace

CfaceSlider::CfaceSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setMouseTracking(true);
}

QRect CfaceSlider::sliderRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The style works out the rectangle, including the handle size from the style sheet, so the
    // hit test in mousePressEvent follows what is drawn.
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

// The value is compared before and after the base handler because a wheel turn at either end of
// the range moves nothing and must not apply the parameter again. When the signal goes out,
// valueChanged has already updated the row's paramValue.
void CfaceSlider::wheelEvent(QWheelEvent* event)
{
    const int before = value();
    QSlider::wheelEvent(event);
    if (value() != before)
        emit sigFaceValueStepped();
}

void CfaceSlider::keyPressEvent(QKeyEvent* event)
{
    const int before = value();
    QSlider::keyPressEvent(event);
    if (value() != before)
        emit sigFaceValueStepped();
}

// A left press beside the handle is dealt with here and never reaches QSlider, which could answer
// it with a page step instead of a jump to the pointer.
void CfaceSlider::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = mapFromGlobal(event->globalPos());
    const bool onHandle = sliderRect().contains(point);
    if (event->button() == Qt::LeftButton && !onHandle && width() > 0) {
        const int x = qRound(event->localPos().x());
        // Maps the click linearly in whole numbers: with the range 0..100 and a width of 200, x =
        // 50 gives 0 + 100 * 50 / 200 = 25. The width() > 0 test above keeps the division valid.
        const int target = minimum() + (maximum() - minimum()) * x / width();
        if (target != sliderPosition())
            setValue(target);
        event->accept();
        return;
    }
    QSlider::mousePressEvent(event);
    handlePressed = onHandle;
}

// Emits on every release, whether or not the value moved. A jump on the track depends on it too:
// the press only moves the slider, and this signal gets the new value applied.
void CfaceSlider::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    handlePressed = false;
    emit sigFaceMouseReleased();
}

void CfaceSlider::mouseMoveEvent(QMouseEvent* event)
{
    QSlider::mouseMoveEvent(event);
}

void CfaceSlider::leaveEvent(QEvent* event)
{
    QSlider::leaveEvent(event);
}

CfaceItem::CfaceItem(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    itemLabel = new QLabel(this);
    itemLabel->setObjectName(QStringLiteral("label_name"));
    slider = new CfaceSlider(this);
    slider->setObjectName(QStringLiteral("face_slider"));
    slider->setRange(0, 100);
    slider->setCursor(Qt::PointingHandCursor);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(itemLabel);
    layout->addSpacing(10);
    layout->addWidget(slider);

    connect(slider, &QSlider::valueChanged, this, &CfaceItem::onValueChange);
    connect(slider, &CfaceSlider::sigFaceMouseReleased, this, &CfaceItem::onMouseReleased);
    // The lambda reads paramName and paramValue at the moment of the step, so the owner can fill
    // them in after the row is built.
    connect(slider, &CfaceSlider::sigFaceValueStepped, this, [this] { emit sigFaceItemStepped(paramName, paramValue); });

    setFixedSize(276, 20);
    // YQ_UI_FONT_CSS is joined with its neighbours at compile time, so it must expand to a plain
    // string literal.
    setStyleSheet(QStringLiteral(
        "CfaceItem{background:#454545;}"
        "QLabel#label_name{min-width:56px;max-width:56px;min-height:20px;max-height:20px;font-size:14px;"
        YQ_UI_FONT_CSS "font-weight:400;color:rgba(255,255,255,0.8);line-height:20px;}"
        "QSlider#face_slider{min-height:16px;max-height:16px;background:transparent;}"
        "QSlider#face_slider::groove:horizontal{height:4px;margin-left:6px;margin-right:6px;"
        "background:rgba(0,0,0,50);border-radius:2px;}"
        "QSlider#face_slider::sub-page:horizontal{height:4px;background:#EF4C4F;border-radius:2px;}"
        "QSlider#face_slider::add-page:horizontal{height:4px;background:rgba(80,80,80,1);border-radius:2px;}"
        "QSlider#face_slider::handle:horizontal{width:16px;height:16px;border-radius:8px;margin:-6px 0px;"
        "background:qradialgradient(spread:pad,cx:0.5,cy:0.5,radius:0.5,fx:0.5,fy:0.5,"
        "stop:0 #FFFFFF,stop:0.4 #FFFFFF,stop:0.5 rgba(239,76,79,0.6),stop:0.8 rgba(239,76,79,0.6));}"));
}

void CfaceItem::setItemName(const QString& name)
{
    if (itemLabel)
        itemLabel->setText(name);
}

// Only stores the scaled value: position 50 with a paramMax of 2.0 gives 1.0. A position set while
// paramMax is still 0 would be stored as 0.
void CfaceItem::onValueChange(int position)
{
    paramValue = position * paramMax / 100.0;
}

void CfaceItem::onMouseReleased()
{
    emit sigFaceItemChanged(paramName, paramValue);
}

CSliderPanel::CSliderPanel(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(304, 260);
    setStyleSheet(QStringLiteral("CSliderPanel{background:transparent;border:none;}"
                                 "QWidget#mainWidget{background:#454545;}"));

    mainWidget = new QWidget(this);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    mainWidget->setFixedSize(size());

    auto* scroll = new QScrollArea(mainWidget);
    scroll->setFixedSize(size());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setContextMenuPolicy(Qt::NoContextMenu);
    scroll->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea{background:transparent;border:none;}"
        "QScrollBar:vertical{width:6px;background:transparent;}"
        "QScrollBar::handle:vertical{background:rgba(45,60,78,0.14);border-radius:3px;min-height:66px;}"
        "QScrollBar::handle:vertical:hover{background:#bababa;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}"));
    scroll->viewport()->setAutoFillBackground(false);

    auto* content = new QWidget(scroll);
    content->setStyleSheet(QStringLiteral("background:transparent;"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(15, 0, 15, 15);
    layout->setSpacing(25);

    if (FaceUnity::FaceUnityParams* params = FaceUnity::getFaceUnityParams()) {
        for (const SliderParam& p : kParams) {
            const QString name = QLatin1String(p.name);
            const auto it = params->beautyParams.constFind(name);
            // A maximum that is not positive cannot scale a 0..100 slider, and zero would be the
            // divisor of the position below. The negated form would also drop a NaN.
            if (it == params->beautyParams.constEnd() || !(it->maxValue > 0))
                continue;
            auto* item = new CfaceItem(content);
            item->setItemName(QString::fromUtf8(p.label));
            item->paramName = name;
            item->paramMax = it->maxValue;
            // Comes after paramMax, because setValue runs onValueChange at once. The cast
            // truncates: curValue 1 of maxValue 3 gives position 33, and the row then holds 0.99.
            // Nothing goes back to the filter here, since setValue triggers neither of the row's
            // own signals.
            item->faceSlider()->setValue(int(it->curValue * 100 / it->maxValue));
            layout->addWidget(item);
            connect(item, &CfaceItem::sigFaceItemChanged, this, &CSliderPanel::onFaceItemValueChanged);
            // Kept in the record like a release's value, so that it is saved and shown next time.
            connect(item, &CfaceItem::sigFaceItemStepped, this,
                    [](const QString& param, double value) { FaceUnity::SetBeautyParam(param, value); });
            m_items.append(item);
        }
    }
    layout->addStretch();
    // Set last, once the content has its layout and rows, as QScrollArea expects.
    scroll->setWidget(content);
}

// A row that has been destroyed leaves a null QPointer in m_items and is skipped.
QList<CfaceItem*> CSliderPanel::items() const
{
    QList<CfaceItem*> rows;
    for (const auto& item : m_items)
        if (item)
            rows.append(item);
    return rows;
}

// Writes eventId only on a hit, so a caller must pass in an empty string to recognise a miss, as
// onFaceItemValueChanged does. A release on the blur_level slider is such a miss.
void CSliderPanel::getTrackerItem(QString name, QString& eventId)
{
    static const QMap<QString, QString> ids = {
        {QStringLiteral("filter_level"), QStringLiteral("zbj_tea_my_ld")},
        {QStringLiteral("red_level"), QStringLiteral("zbj_tea_my_hr")},
        {QStringLiteral("eye_enlarging"), QStringLiteral("zbj_tea_my_dy")},
        {QStringLiteral("cheek_thinning"), QStringLiteral("zbj_tea_my_sl")},
    };
    const auto it = ids.constFind(name);
    if (it != ids.constEnd())
        eventId = *it;
}

void CSliderPanel::onFaceItemValueChanged(QString name, double value)
{
    FaceUnity::SetBeautyParam(name, value);
    QString eventId;
    getTrackerItem(name, eventId);
    // Parameters without an event id send none.
    if (!eventId.isEmpty())
        YqTrackAgent::instance()->onEventTriger4NormalType(eventId, QStringLiteral("0090"));
}
