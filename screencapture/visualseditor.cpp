/*
 * Builds the settings page from a colour editor, an opacity slider and a button list, and keeps
 * them in step with the configuration. The slider works in percent while the stored opacity runs
 * from 0 to 255, so values are mapped on the way in and out. The label follows each slider move;
 * the opacity is stored when the slider reports the end of a change.
 */
#include "visualseditor.h"

#include "buttonlistview.h"
#include "confighandler.h"
#include "extendedslider.h"
#include "uicoloreditor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VisualsEditor::VisualsEditor(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    m_colorEditor = new UIcolorEditor(this);
    layout->addWidget(m_colorEditor);
    // Needs the page layout created above and places its rows between the colour editor and the
    // button group.
    initOpacitySlider();

    auto *group = new QGroupBox(tr("Button Selection"), this);
    auto *groupLayout = new QVBoxLayout(group);
    m_buttonList = new ButtonListView(group);
    m_buttonList->setObjectName(QStringLiteral("buttonList"));
    groupLayout->addWidget(m_buttonList);
    auto *selectAll = new QPushButton(tr("Select All"), group);
    selectAll->setObjectName(QStringLiteral("selectAllButton"));
    connect(selectAll, &QPushButton::clicked, m_buttonList, &ButtonListView::selectAll);
    groupLayout->addWidget(selectAll);
    layout->addWidget(group);
}

void VisualsEditor::updateComponents()
{
    m_buttonList->updateComponents();
    m_colorEditor->updateComponents();
    m_opacitySlider->setMapedValue(0, ConfigHandler().contrastOpacityValue(), 255);
}

void VisualsEditor::saveOpacity()
{
    ConfigHandler().setContrastOpacity(m_opacitySlider->mappedValue(0, 255));
}

void VisualsEditor::initOpacitySlider()
{
    m_opacitySlider = new ExtendedSlider(this);
    m_opacitySlider->setObjectName(QStringLiteral("opacitySlider"));
    m_opacitySlider->setFocusPolicy(Qt::NoFocus);
    m_opacitySlider->setOrientation(Qt::Horizontal);
    m_opacitySlider->setRange(0, 100);
    connect(m_opacitySlider, &ExtendedSlider::modificationsEnded, this, &VisualsEditor::saveOpacity);

    m_opacityLabel = new QLabel(this);
    m_opacityLabel->setObjectName(QStringLiteral("opacityLabel"));
    connect(m_opacitySlider, &QSlider::valueChanged, this, &VisualsEditor::updateOpacityLabel);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("0%"), this));
    row->addWidget(m_opacitySlider);
    row->addWidget(new QLabel(QStringLiteral("100%"), this));
    // The cast holds because the constructor installed a QVBoxLayout before calling this method.
    auto *pageLayout = static_cast<QVBoxLayout *>(layout());
    pageLayout->addWidget(m_opacityLabel);
    pageLayout->addLayout(row);

    m_opacitySlider->setMapedValue(0, ConfigHandler().contrastOpacityValue(), 255);
    // Called by hand because a slider emits valueChanged only on a change: a stored opacity of 0
    // equals its initial value and would leave the label empty.
    updateOpacityLabel(m_opacitySlider->value());
}

void VisualsEditor::updateOpacityLabel(int value)
{
    m_opacityLabel->setText(tr("Opacity of area outside selection:") + QStringLiteral(" %1%").arg(value));
}
