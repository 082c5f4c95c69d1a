#pragma once
// The teacher's goods panel: the goods switch, the goods count and a reset that starts the
// choice over. A child of the classroom window, shown above the tool bar's goods button.
#include <QWidget>

class CSwitchButton;
class QLabel;
class QPushButton;

class CSpuSettingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CSpuSettingWidget(QWidget* parent = nullptr);

    // Sets the switch without sending anything.
    void setBtSpuSettingSwitch(bool on);
    void updateGoodsBoxNum();

    CSwitchButton* switchButton() const { return m_switch; }
    QLabel* numberLabel() const { return m_number; }
    QPushButton* resetButton() const { return m_reset; }

public slots:
    void onBtSpuSettingClicked(bool checked);
    void onBtReSettingClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    CSwitchButton* m_switch = nullptr;
    QLabel* m_number = nullptr;
    QPushButton* m_reset = nullptr;
};
