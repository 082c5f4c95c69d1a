/*
 * Declares a badge that keeps its colours for life and changes only its text.
 */
#pragma once

#include "yqscreenshot_global.h"

#include <QWidget>

class QTimer;

/// A round translucent badge showing a short message for 1200 ms.
class YQSCREENSHOT_EXPORT NotifierBox : public QWidget
{
    Q_OBJECT
public:
    explicit NotifierBox(QWidget *parent = nullptr);

    // Carries the alpha of 180 set in the constructor.
    QColor backgroundColor() const { return m_bgColor; }
    QColor foregroundColor() const { return m_foregroundColor; }
    QString message() const { return m_message; }

public slots:
    // Replaces a message still on show and restarts its time.
    void showMessage(const QString &text);

protected:
    void enterEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_timer;
    QString m_message;
    QColor m_bgColor;
    // White on a dark background, otherwise black.
    QColor m_foregroundColor;
};
