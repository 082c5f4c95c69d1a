/*
 * Lets the user edit two stored interface colours through one colour wheel. The selected preview
 * button decides which colour the wheel shows and changes. Dragging updates only the local copy
 * and its preview; releasing the mouse writes that one colour to the configuration.
 * updateComponents goes the other way and reloads both colours from the configuration, dropping
 * local values.
 */
#include "uicoloreditor.h"

#include "capturebutton.h"
#include "clickablelabel.h"
#include "confighandler.h"
#include "editorcolorwheel.h"
#include "globalvalues.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
const char *greyLabelSheet = "QLabel { color : gray; }";
}

UIcolorEditor::UIcolorEditor(QWidget *parent)
    : QGroupBox(parent)
{
    setTitle(tr("UI Color Editor"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_hLayout = new QHBoxLayout;
    m_vLayout = new QVBoxLayout;

    const int space = QFontMetrics(QApplication::font()).lineSpacing();
    m_hLayout->addItem(new QSpacerItem(space, space, QSizePolicy::Expanding));
    m_vLayout->setAlignment(Qt::AlignVCenter);

    // The buttons come first because they set the initial selection. The wheel is then added to
    // the row before the column of buttons, which puts it in front of them. updateComponents runs
    // last, since it uses both.
    initButtons();
    initColorWheel();
    m_vLayout->addSpacing(space);
    m_hLayout->addLayout(m_vLayout);
    m_hLayout->addItem(new QSpacerItem(space, space, QSizePolicy::Expanding));
    setLayout(m_hLayout);
    updateComponents();
}

void UIcolorEditor::updateComponents()
{
    ConfigHandler config;
    m_uiColor = config.uiMainColorValue();
    m_contrastColor = config.uiContrastColorValue();
    paintPreview(m_buttonMainColor, m_uiColor);
    paintPreview(m_buttonContrast, m_contrastColor);
    // A copy, because setting the wheel can call updateLocalColor, which overwrites the very
    // member that colorOf refers to.
    const QColor selected = colorOf(m_lastButtonPressed);
    m_colorWheel->setColor(selected);
}

void UIcolorEditor::updateUIcolor()
{
    ConfigHandler config;
    // Only the selected colour is written; the other one cannot have changed since it was loaded.
    if (m_lastButtonPressed == m_buttonMainColor)
        config.setUIMainColor(m_uiColor);
    else
        config.setUIContrastColor(m_contrastColor);
}

void UIcolorEditor::updateLocalColor(QColor color)
{
    // A reference to the member, so the assignment below changes the stored local colour itself.
    // An invalid target has no alpha worth keeping, and the wheel's colour is then taken as it is.
    QColor &target = colorOf(m_lastButtonPressed);
    // The wheel has no alpha of its own: the edited colour keeps its transparency.
    if (target.isValid())
        color.setAlpha(target.alpha());
    target = color;
    paintPreview(m_lastButtonPressed, color);
}

void UIcolorEditor::changeLastButton(CaptureButton *button)
{
    // A second click on the selected button changes nothing, and a button that is not one of the
    // two previews is ignored.
    if (button == m_lastButtonPressed || (button != m_buttonMainColor && button != m_buttonContrast))
        return;
    // The selection must change before the wheel is set: the echoed colour is written to whichever
    // button is selected at that moment.
    m_lastButtonPressed = button;
    // Setting the wheel echoes the colour back through updateLocalColor, unchanged.
    const QColor selected = colorOf(button);
    m_colorWheel->setColor(selected);
    ClickableLabel *other = button == m_buttonMainColor ? m_labelContrast : m_labelMain;
    other->setStyleSheet(QString::fromLatin1(greyLabelSheet));
    // The editor's own style sheet replaces the grey one, so the selected label looks like normal
    // text again.
    labelOf(button)->setStyleSheet(styleSheet());
    // Repainted in its own colour, not in the capture buttons' process-wide one.
    paintPreview(button, colorOf(button));
}

void UIcolorEditor::initColorWheel()
{
    m_colorWheel = new EditorColorWheel(this);
    m_colorWheel->setObjectName(QStringLiteral("colorWheel"));
    m_colorWheel->setToolTip(tr("Change the color moving the selectors and see the changes in the preview buttons."));
    const int base = GlobalValues::buttonBaseSize();
    m_colorWheel->setMinimumSize(3 * base, 3 * base);
    m_colorWheel->setMaximumSize(6 * base, 6 * base);
    m_colorWheel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(m_colorWheel, &color_widgets::ColorWheel::colorChanged, this, &UIcolorEditor::updateLocalColor);
    connect(m_colorWheel, &EditorColorWheel::mouseReleaseOnColor, this, &UIcolorEditor::updateUIcolor);
    m_hLayout->addWidget(m_colorWheel);
}

QWidget *UIcolorEditor::previewBox(CaptureButton *button)
{
    const int base = GlobalValues::buttonBaseSize();
    auto *box = new QGroupBox(this);
    // With a base size of 30 the box is 40 square and the button starts 5 in from the left and
    // top, which centres a button 30 wide.
    box->setFixedSize(base + base / 3, base + base / 3);
    // The box becomes the button's parent, so the move below is relative to the box and the box
    // deletes the button.
    button->setParent(box);
    button->move(base / 6, base / 6);
    return box;
}

void UIcolorEditor::initButtons()
{
    m_vLayout->addWidget(new QLabel(tr("Select a Button to modify it"), this));

    m_buttonMainColor = new CaptureButton(CaptureButton::TYPE_CIRCLE, this);
    m_buttonMainColor->setObjectName(QStringLiteral("mainColorButton"));
    m_buttonMainColor->setToolTip(tr("Click on this button to set the edition mode of the main color."));
    m_labelMain = new ClickableLabel(tr("Main Color"), this);
    m_labelMain->setObjectName(QStringLiteral("mainColorLabel"));
    auto *mainRow = new QHBoxLayout;
    mainRow->addWidget(previewBox(m_buttonMainColor));
    mainRow->addWidget(m_labelMain);
    m_vLayout->addLayout(mainRow);

    m_buttonContrast = new CaptureButton(CaptureButton::TYPE_CIRCLE, this);
    m_buttonContrast->setObjectName(QStringLiteral("contrastColorButton"));
    m_buttonContrast->setToolTip(tr("Click on this button to set the edition mode of the contrast color."));
    m_labelContrast = new ClickableLabel(tr("Contrast Color"), this);
    m_labelContrast->setObjectName(QStringLiteral("contrastColorLabel"));
    m_labelContrast->setStyleSheet(QStringLiteral("color : gray"));
    auto *contrastRow = new QHBoxLayout;
    contrastRow->addWidget(previewBox(m_buttonContrast));
    contrastRow->addWidget(m_labelContrast);
    m_vLayout->addLayout(contrastRow);

    // The main colour starts selected, matching the grey sheet just given to the contrast label.
    // From here on the selection is never null.
    m_lastButtonPressed = m_buttonMainColor;

    connect(m_buttonMainColor, &CaptureButton::pressedButton, this, &UIcolorEditor::changeLastButton);
    connect(m_buttonContrast, &CaptureButton::pressedButton, this, &UIcolorEditor::changeLastButton);
    connect(m_labelMain, &ClickableLabel::clicked, this, [this] { changeLastButton(m_buttonMainColor); });
    connect(m_labelContrast, &ClickableLabel::clicked, this, [this] { changeLastButton(m_buttonContrast); });
}

// Anything other than the main button counts as the contrast one, here and in labelOf;
// changeLastButton keeps other buttons out.
QColor &UIcolorEditor::colorOf(CaptureButton *button)
{
    return button == m_buttonMainColor ? m_uiColor : m_contrastColor;
}

ClickableLabel *UIcolorEditor::labelOf(CaptureButton *button) const
{
    return button == m_buttonMainColor ? m_labelMain : m_labelContrast;
}

// Draws one preview exactly like a capture-screen button of that colour. The buttons' colour
// is process-wide; it is put back afterwards so the capture screen keeps its own.
void UIcolorEditor::paintPreview(CaptureButton *button, const QColor &color)
{
    const QColor processColor = CaptureButton::mainColor();
    // Must precede the two lines that ask the button for its style sheet and icon, as those pick
    // up the temporary colour.
    CaptureButton::setColor(color);
    button->setStyleSheet(button->styleSheet());
    button->setIcon(button->icon());
    CaptureButton::setColor(processColor);
}
