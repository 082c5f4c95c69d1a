#pragma once
// The beauty panel of the own seat. Least form: an empty panel; the beauty settings come with the
// seats' own work.
#include <QWidget>

class CfaceBeauty : public QWidget
{
    Q_OBJECT
public:
    explicit CfaceBeauty(QWidget* parent);
};
