#pragma once

#include "yqscreenshot_global.h"

#include <QColor>
#include <QGroupBox>

class CaptureButton;
class ClickableLabel;
class EditorColorWheel;
class QHBoxLayout;
class QVBoxLayout;

/// Edits the main and the contrast colour of the capture screen with one wheel and two preview
/// buttons. The wheel edits the selected button's colour; the store changes when the mouse is
/// released on the wheel. GUI thread only.
class YQSCREENSHOT_EXPORT UIcolorEditor : public QGroupBox
{
    Q_OBJECT
public:
    explicit UIcolorEditor(QWidget *parent = nullptr);

public slots:
    void updateComponents();

private slots:
    void updateUIcolor();
    void updateLocalColor(QColor color);
    void changeLastButton(CaptureButton *button);

private:
    void initColorWheel();
    void initButtons();
    QWidget *previewBox(CaptureButton *button);
    QColor &colorOf(CaptureButton *button);
    ClickableLabel *labelOf(CaptureButton *button) const;
    static void paintPreview(CaptureButton *button, const QColor &color);

    QColor m_uiColor;
    QColor m_contrastColor;
    CaptureButton *m_buttonMainColor = nullptr;
    CaptureButton *m_buttonContrast = nullptr;
    CaptureButton *m_lastButtonPressed = nullptr;
    ClickableLabel *m_labelMain = nullptr;
    ClickableLabel *m_labelContrast = nullptr;
    EditorColorWheel *m_colorWheel = nullptr;
    QHBoxLayout *m_hLayout = nullptr;
    QVBoxLayout *m_vLayout = nullptr;
};
