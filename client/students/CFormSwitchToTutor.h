#pragma once
// The lecturer's hand-over dialog: the tutors asked to take over the lesson, three to a row, each
// with a spinner that turns into a tick once that tutor has accepted. The classroom window feeds
// it and closes it when every tutor has accepted.
#include "LoadingState.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class CElidedLabel;
class CLoadingExLabel;
class QHBoxLayout;
class QLabel;
class QListWidget;

// One tutor: state label over the name.
class CSwitchToTutorItem : public QWidget
{
    Q_OBJECT
public:
    explicit CSwitchToTutorItem(QWidget* parent);

    void setTutorInfo(const QString& tutorId, const QString& tutorName, const QString& status);
    // "SWITCHED" (exactly) shows the tick, anything else the spinner.
    void setTutorStatus(const QString& status);
    void updateLoadingState(const LoadingState& state);
    const QString& tutorStatus() const { return m_tutorStatus; }
    const QString& tutorId() const { return m_tutorId; }
    const QString& tutorName() const { return m_tutorName; }
    CLoadingExLabel* stateLabel() const { return m_stateLabel; }
    LoadingState loadingState() const { return m_state; }

private:
    CLoadingExLabel* m_stateLabel = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    QString m_tutorId;
    QString m_tutorName;
    QString m_tutorStatus;
    LoadingState m_state = Loading;
};

// One row of the list, holding up to its maximum of tutors.
class CSwitchToTutorListItem : public QWidget
{
    Q_OBJECT
public:
    explicit CSwitchToTutorListItem(QWidget* parent);

    void addItem(CSwitchToTutorItem* item);
    int itemSize() const { return m_items.size(); }
    // Null for an index out of range or a tutor widget that is gone.
    CSwitchToTutorItem* item(int index) const;
    void setItemMaxNum(int max) { m_maxNum = max; }
    bool isMaxNum() const { return m_items.size() >= m_maxNum; }
    // Centres the row's tutors.
    void setHCenter();
    bool isHCentered() const { return m_centered; }

private:
    QHBoxLayout* m_layout = nullptr;
    int m_maxNum = 0;
    QList<QPointer<CSwitchToTutorItem>> m_items;
    bool m_centered = false;
};

class CFormSwitchToTutor : public QWidget
{
    Q_OBJECT
public:
    explicit CFormSwitchToTutor(QWidget* parent);

    // The tutor with exactly this id, or null.
    CSwitchToTutorItem* findItem(const QString& tutorId) const;
    // True for an empty list or when every tutor present is "SWITCHED".
    bool isAllTutorSwitched() const;
    void updateItem(const QString& tutorId, const QString& status);
    void addItem(const QString& tutorId, const QString& tutorName, const QString& status);
    QListWidget* tutorList() const { return m_tutorList; }
    CSwitchToTutorListItem* row(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QListWidget* m_tutorList = nullptr;
};
