#pragma once
// The title bar's network-delay badge: "网络延时: <n>ms" with four signal bars coloured by the
// delay's level, or "无网络" while offline (delay reports are ignored then).
#include <QList>
#include <QWidget>

class QLabel;

class CLastmileDelayWidget : public QWidget
{
    Q_OBJECT
public:
    // 0 none (offline or not yet measured), 1 poor, 2 fair, 3 good, 4 very good.
    enum DelayLevel : int { LevelNone = 0, LevelPoor = 1, LevelFair = 2, LevelGood = 3, LevelVeryGood = 4 };

    CLastmileDelayWidget(int unused, QWidget* parent);

    void updateUI(DelayLevel level);
    void setNetworkOnline(bool online);
    void resetMsLabelWidth();
    void appThemeColorChanged();

    DelayLevel delayLevel() const { return m_level; }
    bool isNetworkOnline() const { return m_online; }
    QString text() const;
    // How many of the four bars are lit.
    int litBars() const;

public slots:
    void onLastmileDelay(int lastmileDelay);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_online = true;
    DelayLevel m_level = LevelNone;
    QLabel* m_label = nullptr;
    QList<QLabel*> m_bars;
};
