/*
 * Implements the button that represents one capture tool, along with the type tables and the main
 * colour shared by all such buttons. The constructor asks the factory for the tool, which then
 * supplies the tooltip, icon and style sheet. A left press is reported through signals as soon as
 * the mouse goes down.
 */
#include "capturebutton.h"

#include "capturetool.h"
#include "confighandler.h"
#include "globalvalues.h"
#include "toolfactory.h"

#include <QMouseEvent>
#include <QPropertyAnimation>

namespace {

// This order is also the row order of ButtonListView. Undo, redo and pin are not offered there.
const QVector<CaptureButton::ButtonType> iterableButtonTypes = {
    CaptureButton::TYPE_PENCIL, CaptureButton::TYPE_DRAWER, CaptureButton::TYPE_ARROW,
    CaptureButton::TYPE_SELECTION, CaptureButton::TYPE_RECTANGLE, CaptureButton::TYPE_CIRCLE,
    CaptureButton::TYPE_MARKER, CaptureButton::TYPE_BLUR, CaptureButton::TYPE_SELECTIONINDICATOR,
    CaptureButton::TYPE_MOVESELECTION, CaptureButton::TYPE_COPY, CaptureButton::TYPE_SAVE,
    CaptureButton::TYPE_EXIT, CaptureButton::TYPE_IMAGEUPLOADER, CaptureButton::TYPE_SEND,
};

// Sort keys for the chosen buttons, separate from the stored enum values: TYPE_BLUR is stored as
// 15 but sorts at 7. Gaps are harmless, as only the comparison counts.
const QMap<CaptureButton::ButtonType, int> buttonTypeOrder = {
    {CaptureButton::TYPE_PENCIL, 0},       {CaptureButton::TYPE_DRAWER, 1},
    {CaptureButton::TYPE_ARROW, 2},        {CaptureButton::TYPE_SELECTION, 3},
    {CaptureButton::TYPE_RECTANGLE, 4},    {CaptureButton::TYPE_CIRCLE, 5},
    {CaptureButton::TYPE_MARKER, 6},       {CaptureButton::TYPE_BLUR, 7},
    {CaptureButton::TYPE_MOVESELECTION, 9}, {CaptureButton::TYPE_COPY, 10},
    {CaptureButton::TYPE_SAVE, 11},        {CaptureButton::TYPE_EXIT, 12},
    {CaptureButton::TYPE_IMAGEUPLOADER, 13}, {CaptureButton::TYPE_SEND, 16},
};

// Read from the settings on first use rather than at load time, when the host may not have
// created its application object yet.
QColor &mainColorStorage()
{
    // Initialised once; later changes come through setColor(), which writes to this same object.
    static QColor color = ConfigHandler().uiMainColorValue();
    return color;
}

// %1 is the main colour, %2 the hover colour, %3 the corner radius and %4 the text colour.
const char *colorSheet = "CaptureButton { border-radius: %3;background-color: %1; color: %4 }"
                         "CaptureButton:hover { background-color: %2; }"
                         "CaptureButton:pressed:!hover { background-color: %1; }";

} // namespace

CaptureButton::CaptureButton(ButtonType t, QWidget *parent)
    : QPushButton(parent)
    , m_buttonType(t)
{
    // The factory may return null, so each use of m_tool in this class checks it first.
    m_tool = ToolFactory().CreateTool(t, this);
    setFocusPolicy(Qt::NoFocus);
    resize(24, 24);
    if (m_tool)
        setToolTip(m_tool->description());
    m_emergeAnimation = new QPropertyAnimation(this, "size", this);
    m_emergeAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    m_emergeAnimation->setDuration(80);
    m_emergeAnimation->setStartValue(QSize(0, 0));
    const int base = GlobalValues::buttonBaseSize();
    m_emergeAnimation->setEndValue(QSize(base, base));
    if (t == TYPE_SELECTIONINDICATOR) {
        QFont f = font();
        f.setPointSize(7);
        f.setWeight(75);
        setFont(f);
    }
    if (t == TYPE_SEND)
        setFixedSize(60, 24);
    else
        setFixedSize(24, 24);
    setCursor(Qt::PointingHandCursor);
}

QVector<CaptureButton::ButtonType> CaptureButton::getIterableButtonTypes()
{
    return iterableButtonTypes;
}

int CaptureButton::getPriorityByButton(ButtonType b)
{
    // A type without an entry gets the table's size, 14, which sorts it after TYPE_IMAGEUPLOADER
    // (13) and before TYPE_SEND (16).
    return buttonTypeOrder.value(b, buttonTypeOrder.size());
}

QColor CaptureButton::mainColor()
{
    return mainColorStorage();
}

void CaptureButton::setColor(const QColor &c)
{
    mainColorStorage() = c;
}

static QString fillColorSheet(const QColor &main, const QColor &contrastBase)
{
    // Each arg() call fills the lowest placeholders still left, so the order of the calls must
    // follow the numbering. The first call fills %1 and %2 together.
    return QString::fromLatin1(colorSheet)
        .arg(main.name(), ColorUtils::contrastColor(contrastBase).name())
        .arg(GlobalValues::buttonBaseSize() / 2)
        .arg(ColorUtils::colorIsDark(main) ? QStringLiteral("white") : QStringLiteral("black"));
}

QString CaptureButton::globalStyleSheet()
{
    return fillColorSheet(ConfigHandler().uiMainColorValue(), mainColorStorage());
}

QString CaptureButton::styleSheet() const
{
    return fillColorSheet(mainColorStorage(), mainColorStorage());
}

QIcon CaptureButton::icon() const
{
    return m_tool ? m_tool->icon(mainColorStorage(), true) : QIcon();
}

void CaptureButton::updateCss(QString &folder)
{
    // Kept so that updateNormalCss() and updateHighCss() can switch between the two looks without
    // being given the folder again.
    m_resolutionFolder = folder;
    updateNormalCss();
}

void CaptureButton::updateNormalCss()
{
    if (m_tool)
        setStyleSheet(m_tool->cssStr(m_resolutionFolder, false));
    // ButtonHandler::show() relies on this to make the buttons appear, even when there is no tool
    // to style them.
    show();
}

void CaptureButton::updateHighCss()
{
    if (m_tool)
        setStyleSheet(m_tool->cssStr(m_resolutionFolder, true));
    show();
}

void CaptureButton::updateIcon() {}

void CaptureButton::animatedShow()
{
    // A button already on screen is left alone, so repeated calls don't restart the animation.
    if (!isVisible()) {
        show();
        m_emergeAnimation->start();
    }
}

// The base handler is not called, so a mouse click does not lead to clicked(); listeners have to
// use the signals emitted here. Other mouse buttons do nothing.
void CaptureButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        emit pressedButton(this);
        emit pressed();
    }
}
