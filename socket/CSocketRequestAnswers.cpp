#include "CSocketRequestAnswers.h"

#include "CSocketControlImpl.h"

CSocketRequestAnswers* CSocketRequestAnswers::instance()
{
    static CSocketRequestAnswers* answers = new CSocketRequestAnswers;
    return answers;
}

quint64 CSocketRequestAnswers::lastSerial() const
{
    return CSocketControlImpl::lastRequestSerial();
}
