#pragma once
// The random selection panel. Least form: its state as last shown (the record is copied).
#include "FeatureRecords.h"
#include "Uifeatures.h"

#include <QObject>
#include <QRect>

class QWidget;

class CRandomSelectionManager : public QObject
{
    Q_OBJECT
public:
    static CRandomSelectionManager* instance();

    // status 0 restore, 1 begun, 2 student selected.
    void showRandomSelection(SelectStatus status, RandomSelectionInfo* info, const QRect& area, QWidget* parent);
    void closeRandomSelection();
    void lowerRandomSelection() {}
    bool isRandomSelectionRunning() const { return m_running; }
    SelectStatus status() const { return m_status; }
    const RandomSelectionInfo& info() const { return m_info; }

private:
    CRandomSelectionManager() = default;
    bool m_running = false;
    SelectStatus m_status = -1;
    RandomSelectionInfo m_info;
};
