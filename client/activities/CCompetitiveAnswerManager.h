/*
 * Declares a singleton that callers drive by showing and closing, then query for status, running
 * flag and record.
 */
#pragma once
// The competitive-answer panel. Least form: its state as last shown (the record is copied).
#include "FeatureRecords.h"
#include "Uifeatures.h"

#include <QObject>
#include <QRect>

class QWidget;

class CCompetitiveAnswerManager : public QObject
{
    Q_OBJECT
public:
    static CCompetitiveAnswerManager* instance();

    // The caller keeps `info`, which may be null.
    void showCompetitiveAnswer(const CompeteStatus& status, CompetitiveAnswerInfo* info, const QRect& area, QWidget* parent);
    void closeCompetitiveAnswer();
    void lowerCompetitiveAnswer() {}
    bool isCompetitiveAnswerRunning() const { return m_running; }
    CompeteStatus status() const { return m_status; }
    // Closing does not clear it.
    const CompetitiveAnswerInfo& info() const { return m_info; }

private:
    CCompetitiveAnswerManager() = default;
    bool m_running = false;
    // -1 before the first showing and again after closing.
    CompeteStatus m_status = -1;
    CompetitiveAnswerInfo m_info;
};
