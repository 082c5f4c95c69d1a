/*
 * Counts the text against a minimum and a maximum; the minimum decides when the field stops
 * counting as empty, the maximum is what the text is cut to.
 */
#pragma once
// Multi-line field with a hard character limit and a count/limit counter in its corner.
#include <QTextEdit>

class QLabel;

class CCommonTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit CCommonTextEdit(QWidget* parent = nullptr);
    ~CCommonTextEdit() override;

    void init();
    void updateCharacterCount();
    void setCurCharacterCount(int count);
    // Sets the state silently, without sigStateChanged; the next text change is judged against it.
    void setEmpty(bool empty) { m_empty = empty; }
    void setMinimumCount(int count) { m_minimumCount = count; }
    // A negative limit becomes 0, which allows no text.
    void setMaximumCount(int count) { m_maximumCount = qMax(0, count); }
    void setLimitCount(int minimum, int maximum);
    QString counterText() const;
    bool isEmptyState() const { return m_empty; }

signals:
    void sigStateChanged(bool empty);

public slots:
    void onTextChanged();

private:
    QLabel* m_countLabel = nullptr;
    int m_currentCount = 0;
    int m_minimumCount = 0;
    int m_maximumCount = 50;
    bool m_empty = true;
};
