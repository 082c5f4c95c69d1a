#pragma once

#include "yqscreenshot_global.h"

#include <QMap>
#include <QWidget>

/// A grid of buttons, one per date and time placeholder. GUI thread only.
class YQSCREENSHOT_EXPORT StrftimeChooserWidget : public QWidget
{
    Q_OBJECT
public:
    explicit StrftimeChooserWidget(QWidget *parent = nullptr);

    /// Button label to placeholder, ordered by label.
    static const QMap<QString, QString> m_buttonData;

signals:
    void variableEmitted(const QString &placeholder);
};
