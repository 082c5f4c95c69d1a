#include "CFormSwitchToTutor.h"

CSwitchToTutorItem::CSwitchToTutorItem(const QString& tutorId, const QString& tutorName, const QString& status)
    : m_tutorId(tutorId)
    , m_tutorName(tutorName)
    , m_status(status)
{
}

CFormSwitchToTutor::CFormSwitchToTutor(QWidget* parent)
    : QWidget(parent)
{
}

CSwitchToTutorItem* CFormSwitchToTutor::findItem(const QString& tutorId)
{
    for (CSwitchToTutorItem& item : m_items) {
        if (item.tutorId() == tutorId)
            return &item;
    }
    return nullptr;
}

void CFormSwitchToTutor::addItem(const QString& tutorId, const QString& tutorName, const QString& tutorStatus)
{
    if (CSwitchToTutorItem* item = findItem(tutorId)) {
        item->setTutorStatus(tutorStatus);
        return;
    }
    m_items.append(CSwitchToTutorItem(tutorId, tutorName, tutorStatus));
}

void CFormSwitchToTutor::updateItem(const QString& tutorId, const QString& state)
{
    if (CSwitchToTutorItem* item = findItem(tutorId))
        item->setTutorStatus(state);
}

bool CFormSwitchToTutor::isAllTutorSwitched() const
{
    if (m_items.isEmpty())
        return false;
    for (const CSwitchToTutorItem& item : m_items) {
        if (item.tutorStatus() != QLatin1String("SWITCHED"))
            return false;
    }
    return true;
}
