/*
 * Holds the look and the small widget builders that the device check's windows have in common. The
 * builders only name and configure a widget; its colours come from the style sheet of the window
 * that uses it, matched by the object name passed in.
 */
#include "DeviceCheckStyle.h"

#include "CToastMessage.h"
#include "IconGlyph.h"

#include <QLabel>
#include <QPushButton>

// Stays outside the namespace: Q_INIT_RESOURCE declares the resource's init function where it
// expands, and inside DeviceCheckStyle that would name a function that does not exist, which fails
// at link time.
static void initDeviceCheckResources()
{
    Q_INIT_RESOURCE(devicecheck_res);
}

namespace DeviceCheckStyle {

// Order matters: :on (list open) and :hover weigh the same, so the later rule wins and an open
// list under the pointer has the grey border, not the blue one.
const char kComboStyle[] =
    "QComboBox{font-size:14px;font-weight:500;color:rgba(102, 102, 102, 1);border-radius:4px;"
    "border:1px solid rgba(240, 240, 240, 1);padding-left:15px;background:#FFFFFF;}"
    "QComboBox:on{border:1px solid #409eff;}"
    "QComboBox:hover{border:1px solid rgba(220,220,220,1);}"
    "QComboBox::drop-down{border:0px;width:32px;}"
    "QComboBox::down-arrow{image:url(:/res/images/uibase/arrow_down.png);width:16px;height:16px;right:16px;}"
    "QComboBox QAbstractItemView{outline:0px;border:1px solid rgba(240, 240, 240, 1);background:#FFFFFF;}"
    "QComboBox QAbstractItemView::item{height:40px;font-size:12px;color:rgba(102, 102, 102, 1);}"
    "QComboBox QAbstractItemView::item:hover{background-color:rgba(246,246,246,1);}"
    "QComboBox QAbstractItemView::item:selected{background-color:rgba(246,246,246,1);color:#409eff;font-weight:700;}";

void registerResources()
{
    // A static local is initialised once, so every window can call this in its constructor and
    // only the first call registers. The comma expression merely gives the void call a value to
    // store.
    static const bool registered = (initDeviceCheckResources(), true);
    Q_UNUSED(registered);
}

QPushButton* closeButton(QWidget* parent, const QString& name)
{
    // U+E673: the icon font's close cross.
    auto* button = new QPushButton(QString(QChar(0xE673)), parent);
    button->setObjectName(name);
    IconGlyph::apply(button, 16);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text)
{
    auto* created = new QLabel(parent);
    created->setObjectName(name);
    created->setTextFormat(Qt::PlainText); // work orders' fields from the backend among them
    created->setText(text);
    return created;
}

void showNoEngine(QWidget* window, bool applicationIdMissing)
{
    CToastMessage::showMessage(applicationIdMissing ? QStringLiteral("未配置音视频应用ID，无法检测设备")
                                                    : QStringLiteral("音视频引擎启动失败，无法检测设备"),
                               CToastMessage::TipError, window, 3000, QStringLiteral("device_detect_no_engine"));
}

} // namespace DeviceCheckStyle
