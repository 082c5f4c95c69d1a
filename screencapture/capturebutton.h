/*
 * Declares the button type whose enum ties together the stored settings, the tool factory and the
 * ordering tables. Static members serve all buttons, while the others act on one button and its
 * tool.
 */
#pragma once

#include "yqscreenshot_global.h"

#include <QMap>
#include <QPushButton>
#include <QVector>

class CaptureTool;
class QPropertyAnimation;

/// The push button of one capture tool. Owns its tool. GUI thread only.
class YQSCREENSHOT_EXPORT CaptureButton : public QPushButton
{
    Q_OBJECT
public:
    // The values are stored in the settings ("buttons"); never renumber.
    enum ButtonType : int {
        TYPE_PENCIL = 0,
        TYPE_DRAWER = 1,
        TYPE_ARROW = 2,
        TYPE_SELECTION = 3,
        TYPE_RECTANGLE = 4,
        TYPE_CIRCLE = 5,
        TYPE_MARKER = 6,
        TYPE_SELECTIONINDICATOR = 7,
        TYPE_MOVESELECTION = 8,
        TYPE_UNDO = 9,
        TYPE_COPY = 10,
        TYPE_SAVE = 11,
        TYPE_EXIT = 12,
        TYPE_IMAGEUPLOADER = 13,
        TYPE_SEND = 14,
        TYPE_BLUR = 15,
        TYPE_REDO = 16,
        TYPE_PIN = 17,
    };
    // Registers the enum with Qt's meta-object system, so values can be turned into names and
    // back.
    Q_ENUM(ButtonType)

    CaptureButton(ButtonType t, QWidget *parent = nullptr);

    static QVector<ButtonType> getIterableButtonTypes();
    // Lower values sort first.
    static int getPriorityByButton(ButtonType b);
    static QString globalStyleSheet();
    static void setColor(const QColor &c);
    static QColor mainColor();

    // Hides QWidget::styleSheet(), which is not virtual: a call through a QWidget pointer returns
    // the sheet set on the widget instead of this one.
    QString styleSheet() const;
    ButtonType buttonType() const { return m_buttonType; }
    // Null when the factory made no tool for the type.
    CaptureTool *tool() const { return m_tool; }
    QIcon icon() const;

    void updateCss(QString &folder);
    void updateNormalCss();
    void updateHighCss();
    void updateIcon();
    void animatedShow();

signals:
    // Carries the sender, so one slot can serve many buttons.
    void pressedButton(CaptureButton *button);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString m_resolutionFolder;
    CaptureTool *m_tool = nullptr;
    ButtonType m_buttonType;
    QPropertyAnimation *m_emergeAnimation = nullptr;
};
