#pragma once
// The column of toggle buttons "All", "1", "2", … that chooses between the whole paper and one
// question of a compound question; built once from the core's question count.
#include <QWidget>

class QButtonGroup;
class QVBoxLayout;

class FormQuestionNavigation : public QWidget
{
    Q_OBJECT
public:
    explicit FormQuestionNavigation(QWidget* parent = nullptr);

    // Checks or unchecks entry @p index (0 "All"); nothing for an entry that is not there.
    void setQuestionChecked(int index, bool checked);
    // The checked entry's id, -1 when none is checked.
    int checkedIndex() const;
    int entryCount() const;

signals:
    // On every click of an entry, also of the one already checked.
    void sigQuestionIndexChanged(int index);

private:
    QVBoxLayout* m_layout = nullptr;
    QButtonGroup* m_group = nullptr;
    int m_questionCount = 0;
};
