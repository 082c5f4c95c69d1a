#pragma once
// The teacher's hand-over form: one row per tutor with the tutor's state. Least form: the rows
// as records; the form's look comes with the roster's own work.
#include <QList>
#include <QString>
#include <QWidget>

class CSwitchToTutorItem
{
public:
    CSwitchToTutorItem(const QString& tutorId, const QString& tutorName, const QString& status);
    const QString& tutorId() const { return m_tutorId; }
    const QString& tutorName() const { return m_tutorName; }
    const QString& tutorStatus() const { return m_status; }
    void setTutorStatus(const QString& status) { m_status = status; }

private:
    QString m_tutorId;
    QString m_tutorName;
    QString m_status;
};

class CFormSwitchToTutor : public QWidget
{
    Q_OBJECT
public:
    explicit CFormSwitchToTutor(QWidget* parent);

    // The tutor's row, or null.
    CSwitchToTutorItem* findItem(const QString& tutorId);
    void addItem(const QString& tutorId, const QString& tutorName, const QString& tutorStatus);
    void updateItem(const QString& tutorId, const QString& state);
    // True when every row is "SWITCHED" (and there is at least one).
    bool isAllTutorSwitched() const;

private:
    QList<CSwitchToTutorItem> m_items;
};
