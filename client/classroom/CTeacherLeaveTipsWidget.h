#pragma once
// The blue banner "the teacher has left / entered"; the tool-window wrapper places it and hides it
// with the classroom window.
#include <QPointer>
#include <QWidget>

class QLabel;

class CTeacherLeaveTipsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CTeacherLeaveTipsWidget(QWidget* parent);

    void setText(const QString& text);
    QString text() const;
    // Deletes the banner 3000 ms from now (nothing happens when it is gone before).
    void threeSecondAfterDelete();

public slots:
    void onMainWindowPosChange(int mainGlobalPosX, int mainGlobalPosY);

private:
    QLabel* m_label = nullptr;
    QPointer<QWidget> m_parent;
};
