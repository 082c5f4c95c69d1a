#pragma once
// The teacher's PK mode chooser: 1 V 1, 2 V 2 or 3 V 3, and the button that opens PK mode.
#include <QWidget>

class QButtonGroup;
class QPushButton;

class CVideoPkSelectionWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CVideoPkSelectionWidget(QWidget* parent);

    int chosenCount() const { return m_pvpCount; }
    QButtonGroup* options() const { return m_options; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* closeButton() const { return m_close; }

signals:
    void sigReadyPk(int pvpCount);

private:
    int m_pvpCount = 1;
    QButtonGroup* m_options = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_close = nullptr;
};
