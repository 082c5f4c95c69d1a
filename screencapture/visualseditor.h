#pragma once

#include "yqscreenshot_global.h"

#include <QWidget>

class ButtonListView;
class ExtendedSlider;
class QLabel;
class UIcolorEditor;

/// The interface page: interface colours, the opacity outside the selection and the tool
/// buttons of the capture screen. Every change is stored at once. GUI thread only.
class YQSCREENSHOT_EXPORT VisualsEditor : public QWidget
{
    Q_OBJECT
public:
    explicit VisualsEditor(QWidget *parent = nullptr);

public slots:
    void updateComponents();

private slots:
    void saveOpacity();

private:
    void initOpacitySlider();
    void updateOpacityLabel(int value);

    UIcolorEditor *m_colorEditor = nullptr;
    ButtonListView *m_buttonList = nullptr;
    ExtendedSlider *m_opacitySlider = nullptr;
    QLabel *m_opacityLabel = nullptr;
};
