#pragma once
#include <QColor>
#include <QIcon>
#include <QString>

class CMaterialBadgePrivate
{
public:
    QString text;
    QColor textColor;
    QColor backgroundColor;
    QIcon icon;
    qreal x = 0;
    qreal y = 0;
    int widthHint = 0;
    int heightHint = 0;
    bool useThemeColors = true;
};
