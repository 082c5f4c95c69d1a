#pragma once
// Frameless shadowed base of small dialogs; it sits on a mask that dims the window behind it.
#include <QWidget>

class CommonDialog : public QWidget
{
    Q_OBJECT
public:
    explicit CommonDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    QWidget* contentWidget() const { return m_content; }

private:
    QWidget* m_content = nullptr;
};
