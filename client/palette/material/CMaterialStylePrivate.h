#pragma once
#include <QPointer>

class CMaterialTheme;

class CMaterialStylePrivate
{
public:
    QPointer<CMaterialTheme> theme;
};
