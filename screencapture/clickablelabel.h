#pragma once

#include "yqscreenshot_global.h"

#include <QLabel>

/// A label that reports every mouse press. GUI thread only.
class YQSCREENSHOT_EXPORT ClickableLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget *parent = nullptr);
    ClickableLabel(QString text, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
