#pragma once

#include "yqscreenshot_global.h"

#include <QLabel>
#include <QTextEdit>

/// The remark entry box of the capture screen.
class YQSCREENSHOT_EXPORT MarkWidget : public QLabel
{
    Q_OBJECT
public:
    explicit MarkWidget(QWidget *parent = nullptr);

    QTextEdit *textEdit() { return &m_textEdit; }

private:
    QTextEdit m_textEdit;
};
