#pragma once
// The help centre window. Least form: an empty window that says when it is closed.
#include <QWidget>

class FormHelpCenter : public QWidget
{
    Q_OBJECT
public:
    explicit FormHelpCenter(QWidget* parent);

signals:
    void sigClose();

protected:
    void closeEvent(QCloseEvent* event) override;
};
