/*
 * Builds the column of six detection buttons and draws their state. A button recomputes its style
 * sheets in initStyle() whenever its check state, shape or mark changes. The group keeps the
 * buttons in an array indexed by detection type, uses the same number as the button group id, and
 * reports a user's click through sigDeviceBtClicked. Selecting by code with setBtClicked() changes
 * the look without that signal.
 */
#include "CDeviceDetectButton.h"

#include "CYqYavCore.h"
#include "IconGlyph.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

struct ButtonText {
    ushort glyph;
    const char* text;
};

// In the order of DetectionType: the group's constructor uses the type as the index, so a new type
// needs its entry at the same place.
const ButtonText kButtons[] = {
    {0xE752, "设备性能"}, {0xE754, "麦克风"}, {0xE756, "扬声器"},
    {0xE753, "摄像头"},   {0xE755, "手写板"}, {0xE751, "网络环境"},
};

bool validType(int type)
{
    // Guards the index into m_buttons; the id -1, which QButtonGroup gives for an unknown button,
    // fails here too.
    return type >= DetectionPerformance && type <= DetectionNetwork;
}

} // namespace

CDeviceDetectButton::CDeviceDetectButton(QWidget* parent)
    : QPushButton(parent)
{
    setFixedSize(140, 40);
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("detectIcon"));
    m_icon->setFixedSize(24, 24);
    IconGlyph::apply(m_icon, 26);
    m_icon->setAlignment(Qt::AlignCenter);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("detectText"));
    m_text->setFixedSize(87, 22);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("detectResult"));
    // Placed by hand and kept out of the layout, so showing or hiding the mark does not move the
    // icon. It ends at x = 17, inside the 23 pixels left free before the icon.
    m_result->setGeometry(1, 12, 16, 16);
    m_result->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(23);
    layout->addWidget(m_icon, 0, Qt::AlignVCenter);
    layout->addSpacing(8);
    layout->addWidget(m_text, 0, Qt::AlignVCenter);
    layout->addStretch();
    initStyle();
}

void CDeviceDetectButton::setButtonText(const QString& icon, const QString& text)
{
    m_icon->setText(icon);
    m_text->setText(text);
}

void CDeviceDetectButton::setRoundBackground(bool round)
{
    m_round = round;
    initStyle();
}

void CDeviceDetectButton::setResultImagePath(const QString& path)
{
    if (path.isEmpty()) {
        m_result->hide();
        return;
    }
    m_resultPath = path;
    // The style sheet carries the image path, so it is rebuilt before the mark is shown.
    initStyle();
    m_result->show();
    m_result->raise();
}

void CDeviceDetectButton::showResultLabel(bool show)
{
    m_result->setVisible(show);
}

bool CDeviceDetectButton::isResultShown() const
{
    // isVisible() would be false as long as the window itself is not shown; isHidden() tells the
    // label's own state.
    return !m_result->isHidden();
}

void CDeviceDetectButton::initStyle()
{
    // Everything is derived from the current check state, m_round and m_resultPath, so it can be
    // called at any time after the labels exist. Radius 20 is half the height of 40 and gives
    // round ends; 4 gives slightly rounded corners.
    const bool checked = isChecked();
    setStyleSheet(QStringLiteral("QPushButton{border: 0px solid #EF4C4F;border-radius:%1px;background-color:%2;}")
                      .arg(m_round ? 20 : 4)
                      .arg(checked ? QStringLiteral("#EF4C4F") : QStringLiteral("transparent")));
    const QString colour = checked ? QStringLiteral("rgba(255, 255, 255, 1)") : QStringLiteral("rgba(153, 153, 153, 1)");
    m_icon->setStyleSheet(QStringLiteral("QLabel{background:transparent; font-weight:400; color:%1;}").arg(colour));
    m_text->setStyleSheet(
        QStringLiteral("QLabel{background:transparent; font-size:16px; font-weight:400; color:%1;}").arg(colour));
    m_result->setStyleSheet(QStringLiteral("QLabel{background:transparent;border-image:url(%1);}").arg(m_resultPath));
}

void CDeviceDetectButton::checkStateSet()
{
    // Reached through setChecked(). In the exclusive group the button that loses its check is
    // restyled as well.
    QPushButton::checkStateSet();
    initStyle();
}

void CDeviceDetectButton::nextCheckState()
{
    // Runs on a click. The base class changes the check state first, because initStyle() reads it.
    QPushButton::nextCheckState();
    initStyle();
}

CDeviceDetectButtonGroup::CDeviceDetectButtonGroup(bool locked, QWidget* parent)
    : QWidget(parent)
    , m_locked(locked)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("detectButtonPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral(
        "QWidget{border-top-left-radius:10px;border-bottom-left-radius:10px;border-top-right-radius:0px;"
        "border-bottom-right-radius:0px;background-color:#F8F8F9;}"));
    outer->addWidget(panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);
    column->addStretch();
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    for (int type = DetectionPerformance; type <= DetectionNetwork; ++type) {
        auto* button = new CDeviceDetectButton(panel);
        button->setObjectName(QStringLiteral("detectButton%1").arg(type));
        // Must come before setChecked(), which does nothing on a button that is not checkable.
        button->setCheckable(true);
        button->setButtonText(QString(QChar(kButtons[type].glyph)), QString::fromUtf8(kButtons[type].text));
        button->setChecked(type == DetectionPerformance);
        // A disabled button takes no clicks but can still be checked by code, so the locked column
        // follows the running detection.
        button->setEnabled(!m_locked);
        m_buttons[type] = button;
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    column->addStretch();
    setButtonsRoundBackground();
    for (int type = DetectionPerformance; type <= DetectionNetwork; ++type)
        m_group->addButton(m_buttons[type], type);
    if (CYqYavCore::instance()->isSelfStudent())
        m_buttons[DetectionHandwriting]->hide();
    connect(m_group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &CDeviceDetectButtonGroup::onButtonClicked);
}

CDeviceDetectButton* CDeviceDetectButtonGroup::button(DetectionType dType) const
{
    // Null for a type out of range.
    return validType(dType) ? m_buttons[dType] : nullptr;
}

void CDeviceDetectButtonGroup::setBtClicked(DetectionType dType)
{
    // setChecked() does not raise buttonClicked, so the caller must start the detection itself.
    if (validType(dType))
        m_buttons[dType]->setChecked(true);
}

void CDeviceDetectButtonGroup::setResultImage(DetectionType dType, const QString& path)
{
    if (validType(dType))
        m_buttons[dType]->setResultImagePath(path);
}

void CDeviceDetectButtonGroup::setButtonsRoundBackground()
{
    const bool round = CYqYavCore::instance()->isSelfStudent();
    for (CDeviceDetectButton* button : m_buttons)
        button->setRoundBackground(round);
}

void CDeviceDetectButtonGroup::onButtonClicked(QAbstractButton* button)
{
    const int type = m_group->id(button);
    if (validType(type))
        emit sigDeviceBtClicked(DetectionType(type));
}
