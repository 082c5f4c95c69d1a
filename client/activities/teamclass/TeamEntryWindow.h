#pragma once
// What the two team windows share as windows: the style-sheet background, deletion on close, and
// the entry, which happens once: entering stops the window's countdowns, emits sigEnterClassRoom
// and closes it; closed any other way (the room closed the choice) it enters no more.
#include <QWidget>

class TeamEntryWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TeamEntryWindow(QWidget* parent);

signals:
    void sigEnterClassRoom();

protected:
    // Emits the entry once and closes; false when the window has entered or closed already.
    bool enterOnce();
    virtual void stopCountdowns() = 0;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_entered = false;
};
