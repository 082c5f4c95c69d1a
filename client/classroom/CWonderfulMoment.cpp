#include "CWonderfulMoment.h"

#include "CDovivavMainWindow.h"

CWonderfulMoment::CWonderfulMoment(CDovivavMainWindow* window)
    : QObject(window)
    , m_window(window)
{
}
