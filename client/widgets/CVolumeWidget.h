#pragma once
// Volume meter of small bars that light blue from the left for a volume of 0 to 255.
#include <QList>
#include <QWidget>

class QLabel;

class CVolumeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CVolumeWidget(QWidget* parent);

    // Bar size for the bars built later; built bars keep theirs.
    void setVolumeItemWidth(int width);
    void setVolumeItemHeight(int height);
    void setVolumeItemSize(int width, int height);
    void setVolumeItemSize(const QSize& size);
    // Builds the bars; called once, after the bar size is set.
    void setItemCount(int count);

    const QList<QLabel*>& bars() const { return m_items; }
    int litCount() const { return m_lit; }
    // Bars lit for a volume: count x volume / 255, kept within 0..count.
    static int litFor(int count, int volume);

public slots:
    void onUpdateVolume(int volume);

private:
    QList<QLabel*> m_items;
    int m_itemWidth = 6;
    int m_itemHeight = 10;
    int m_itemCount = 10;
    int m_lit = -1; // bars lit at the last restyle; -1 before the first
};
