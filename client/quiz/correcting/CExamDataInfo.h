#pragma once
// The paged table of students of the fill-in correcting window, 8 rows a page. The page buttons
// ask the room for a page; the rows and the page number change when the reply arrives, so a
// failed request leaves both as they were.
#include "ClassroomExamRecords.h"

#include <QWidget>

class CRequestGuard;
class QLabel;
class QListWidget;
class QPushButton;

class CExamDataInfo : public QWidget
{
    Q_OBJECT
public:
    static const int kPageSize = 8;

    explicit CExamDataInfo(QWidget* parent = nullptr);
    ~CExamDataInfo() override;

    void updateExamCorrectingDetails(const ExamCorrectInfo& info);
    void updateDetailsPage(int current, int total);
    void addItem(const ExamCorrectingData& data);
    void clearCorrectingDetails();
    void setCurPageIndex(int page) { m_current = page; }
    void setTotalPageNum(int total) { m_total = total; }
    int curPageIndex() const { return m_current; }
    int totalPageNum() const { return m_total; }
    bool canGotoPrevPage() const { return m_total >= 2 && m_current > 1; }
    bool canGotoNextPage() const { return m_total >= 2 && m_current < m_total; }
    void gotoPrevPage();
    void gotoNextPage();
    // Asks the room for @p page of the core's fill-in question; its reply shows that page.
    void requestPage(int page);
    // The room answered the oldest page request without rows, or with a failure: the table
    // stays on its page.
    void pageRequestUnanswered();

    QListWidget* list() const { return m_list; }
    QLabel* pageLabel() const { return m_pageLabel; }
    QPushButton* prevButton() const { return m_prev; }
    QPushButton* nextButton() const { return m_next; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:

    QListWidget* m_list = nullptr;
    QLabel* m_pageLabel = nullptr;
    QPushButton* m_prev = nullptr;
    QPushButton* m_next = nullptr;
    // One student's answers asked for at a time, whichever row.
    CRequestGuard* m_rowGuard = nullptr;
    int m_current = 1;
    int m_total = 1;
    // Pages asked for, oldest first: the room answers its requests in order.
    QList<int> m_requested;
};
