#pragma once
// The picture viewer's tool bar: zoom out, zoom in, restore, rotate left and right, download.
#include <QWidget>

class QPushButton;

class ToolButtens : public QWidget
{
    Q_OBJECT
public:
    // Placed at the bottom centre of a @p uiWidth × @p uiHeight screen area.
    ToolButtens(int uiWidth, int uiHeight, QWidget* parent);

    QPushButton* minusBt = nullptr;
    QPushButton* plusBt = nullptr;
    QPushButton* centerBt = nullptr;
    QPushButton* leftSpinBt = nullptr;
    QPushButton* rightSpinBt = nullptr;
    QPushButton* downloadBt = nullptr;

signals:
    void sigMinusBtclicked();
    void sigPlusBtclicked();
    void sigCenterBtclicked();
    void sigLeftSpinBtclicked();
    void sigRightSpinBtclicked();
    void sigDownloadBtclicked();

protected slots:
    void onMinusBtclicked() { emit sigMinusBtclicked(); }
    void onPlusBtclicked() { emit sigPlusBtclicked(); }
    void onCenterBtclicked() { emit sigCenterBtclicked(); }
    void onLeftSpinBtclicked() { emit sigLeftSpinBtclicked(); }
    void onRightSpinBtclicked() { emit sigRightSpinBtclicked(); }
    void onDownloadBtclicked() { emit sigDownloadBtclicked(); }
};
