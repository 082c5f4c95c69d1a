#include "CSpuManager.h"

#include <QDebug>

#include <algorithm>

CSpuManager* CSpuManager::instance()
{
    static CSpuManager manager;
    return &manager;
}

void CSpuManager::updateSpuList(const QStringList& spuIds)
{
    m_spuIds = spuIds;
}

void CSpuManager::showSpuToolWidget(bool show, const QRect&)
{
    m_toolShown = show;
}

QString CSpuManager::getJsSpuIds() const
{
    QStringList bare;
    for (const QString& id : m_spuIds) {
        const bool digits = !id.isEmpty() && std::all_of(id.cbegin(), id.cend(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        if (digits)
            bare.append(id);
        else
            qWarning().noquote() << "spu: a goods id that is not all digits is dropped:" << id.left(64);
    }
    return QLatin1Char('[') + bare.join(QLatin1Char(',')) + QLatin1Char(']');
}
