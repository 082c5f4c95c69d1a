#pragma once
// What the two paged answer lists share: a header, the rows of the page the room sent, a
// placeholder while there are none, and a pager whose steps ask for another page. Paging is
// done by the room: the list shows the page it is given. GUI thread only.
#include "AnswerQuestionRecords.h"
#include "CAnswerListItem.h"

#include <QWidget>

class CEmptyRecordTip;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedLayout;

class CAnswerPagedList : public QWidget
{
    Q_OBJECT
public:
    // 0 until the first page reply.
    int curPageIndex() const { return m_currentPage; }
    int totalPageNum() const { return m_totalPages; }
    void setCurPageIndex(int page) { m_currentPage = page; }
    void setTotalPageNum(int total) { m_totalPages = total; }
    bool canGotoPrevPage() const;
    bool canGotoNextPage() const;

    void updateResultPage(int current, int total);
    void updateResultDetail(const QuestionResultPage& page);
    void addItem(const StudentAnswerDetail& detail);
    void clearAnswerDetails();

    QListWidget* listView() const { return m_list; }
    bool showsPlaceholder() const;

public slots:
    void gotoPrevPage();
    void gotoNextPage();

signals:
    // The page the user asks for; also when the step left it unchanged.
    void sigGotoPage(int pageIndex);

protected:
    struct Names {
        const char* listPage;
        const char* placeholder;
        const char* list;
    };

    explicit CAnswerPagedList(QWidget* parent);
    // The header row: each title starts where its column of the rows does; the last one, over
    // the operation box, takes the rest.
    QWidget* buildHeader(const QList<QWidget*>& titles, const CAnswerListItem::Geometry& geometry);
    // Builds the header, the pages and the pager; called by the list class's constructor.
    void build(QWidget* header, const Names& names, Qt::ScrollBarPolicy verticalScrollBar);
    virtual QWidget* createRow(const StudentAnswerDetail& detail, QWidget* parent) = 0;
    void paintEvent(QPaintEvent* event) override;

private:
    QString pageText(int current, int total) const;

    QStackedLayout* m_pages = nullptr;
    QWidget* m_listPage = nullptr;
    CEmptyRecordTip* m_placeholder = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_pageLabel = nullptr;
    QPushButton* m_prev = nullptr;
    QPushButton* m_next = nullptr;
    int m_currentPage = 0;
    int m_totalPages = 0;
};
