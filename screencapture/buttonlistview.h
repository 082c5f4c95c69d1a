#pragma once

#include "capturebutton.h"
#include "yqscreenshot_global.h"

#include <QListWidget>
#include <QMap>
#include <QVector>

/// One row per iterable button type, ticked when the capture screen shows that button.
/// Every tick is written to the store at once. GUI thread only.
class YQSCREENSHOT_EXPORT ButtonListView : public QListWidget
{
    Q_OBJECT
public:
    explicit ButtonListView(QWidget *parent = nullptr);

public slots:
    void updateComponents();
    void selectAll() override;

private slots:
    void reverseItemCheck(QListWidgetItem *item);
    void updateActiveButtons(QListWidgetItem *item);

private:
    void initButtonList();

    QVector<CaptureButton::ButtonType> m_listButtons;
    QMap<QString, CaptureButton::ButtonType> m_buttonTypeByName;
};
