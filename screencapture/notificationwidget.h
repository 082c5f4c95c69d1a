/*
 * Declares a bar that reveals text in an inner frame and folds it away on a timer.
 */
#pragma once

#include "yqscreenshot_global.h"

#include <QWidget>

class QFrame;
class QLabel;
class QPropertyAnimation;
class QTimer;
class QVBoxLayout;

/// A message bar that slides open and closes after 7000 ms.
class YQSCREENSHOT_EXPORT NotificationWidget : public QWidget
{
    Q_OBJECT
public:
    explicit NotificationWidget(QWidget *parent = nullptr);

    void showMessage(const QString &text);
    QLabel *label() const { return m_label; }
    // Its interval runs from showMessage() to the start of the closing slide.
    QTimer *hideTimer() const { return m_timer; }

private:
    void animatedHide();

    QLabel *m_label;
    QPropertyAnimation *m_showAnimation;
    QPropertyAnimation *m_hideAnimation;
    QVBoxLayout *m_layout;
    // Target of both animations and parent of the label.
    QFrame *m_content;
    QTimer *m_timer;
};
