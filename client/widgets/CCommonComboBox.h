#pragma once
// Styled drop-down list: entries elided to fit, full text as tool tip, an empty list answers a
// click with a no-data toast request.
#include "ToastType.h"

#include <QComboBox>

class QTimer;

class CCommonComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CCommonComboBox(QWidget* parent = nullptr);
    ~CCommonComboBox() override;

    void insert(int index, const QString& text, const QVariant& data = QVariant());
    void setElideWidth(int width) { m_elideWidth = width; }
    void setNeedShowNoData(bool show) { m_showNoData = show; }
    void setNeedShowCurrentData(bool show) { m_showCurrentData = show; }
    void startNoDataTimer();
    void showPopup() override;

signals:
    void sigToastWidgetVisible(const ToastType& type, bool visible);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer* m_noDataTimer = nullptr;
    int m_elideWidth = 10;
    bool m_showNoData = true;
    bool m_showCurrentData = false;
};
