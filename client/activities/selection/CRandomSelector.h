#pragma once
// The rolling name wheel of the random selection: three rows, the middle one large and bright.
// It rolls upward through a ring of 20 names, slowing step by step, and stops on the selected
// name at one of its checks. GUI thread only.
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class QPainter;
class QPropertyAnimation;
class QTimer;

class CRandomSelector : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double deviation READ deviation WRITE setDeviation)
public:
    static constexpr int kRingSize = 20;

    explicit CRandomSelector(QWidget* parent = nullptr);
    ~CRandomSelector() override;

    void updateSelectInfo(const QList<QString>& names, const QString& selected);
    void startSelection();
    void checkSelection();
    void continueSelection();
    void finishSelection();
    void adjustCurrentValueToCenter();
    void setSelectedUser(const QString& name);
    void setRange(int min, int max);
    void setDeviation(double deviation);

    double deviation() const { return m_deviation; }
    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index) { m_currentIndex = index; }
    const QList<QString>& names() const { return m_names; }
    QString selectedUser() const { return m_selectedUser; }
    bool isSpinning() const;
    int stepDuration() const;

    // How one row is drawn for a vertical offset: font pixel size, pen alpha and text rectangle.
    struct RowLook {
        int pixelSize;
        int alpha;
        QRect rect;
        bool drawn;
    };
    RowLook rowLook(int index, double offset) const;
    // Folds the deviation into one row pitch and the index into the ring, as painting does.
    void wrap();
    // The ring slots drawn above and below the middle row.
    int upperIndex() const;
    int lowerIndex() const;

signals:
    void sigDeviationChanged(double deviation);
    void sigFinishedSelection();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintUserName(QPainter& painter, int index, double offset);
    int pitch() const { return (height() - 1) / m_visibleRows; }
    void nextStep(); // deviation -15, one step, 20 ms longer steps

    int m_minimum = 0;
    int m_maximum = kRingSize - 1;
    int m_currentIndex = 0;
    double m_deviation = 0.0;
    int m_step = 1;
    int m_visibleRows = 3;
    QList<QString> m_names;
    QString m_selectedUser;
    QPropertyAnimation* m_stepAnimation = nullptr;
    QTimer* m_spinTimer = nullptr;
};
