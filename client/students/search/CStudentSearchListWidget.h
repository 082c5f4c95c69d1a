#pragma once
// The roster's search results in place of its views while a search is open: one row per record
// (a null record leaves its row empty), item widgets made only for rows that scroll into view
// and reused, and a "Not Found" page for an empty result of a non-empty text. It deletes itself
// when closed. GUI thread only.
#include "YqUserInfo.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CStudentListWidget;
class CStudentSearchItem;
class QScrollArea;
class QStackedWidget;

class CStudentSearchListWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kItemHeight = 50;

    CStudentSearchListWidget(CStudentListWidget* list, QWidget* parent);

    void setData(const QList<QPointer<YqUserInfo>>& results, const QString& searchText);
    void setSearchFinished(bool finished);
    void updateUserInfo(const QString& userId);
    // Whether the pointer is over a shown row.
    bool isExistItemUnderMouse() const;
    void lessonStateChange();
    void updateAllBtOnChat();
    // The shown row of @p userId, or null.
    CStudentSearchItem* getStudentSearchItemByUserId(const QString& userId) const;
    void appThemeColorChanged();

    const QList<CStudentSearchItem*>& items() const { return m_items; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    QWidget* content() const { return m_content; }
    QStackedWidget* stack() const { return m_stack; }
    QWidget* notFoundPage() const { return m_notFound; }

signals:
    void sigSearchFinished(bool finished);

public slots:
    void onVScrollBarValueChanged(int value);

private:
    void initStyle();
    CStudentSearchItem* addItem();

    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_notFound = nullptr;
    QStackedWidget* m_stack = nullptr;
    QList<QPointer<YqUserInfo>> m_results;
    QList<CStudentSearchItem*> m_items;
    QPointer<CStudentListWidget> m_list;
    // The last mode passed on: rows made later start in it.
    bool m_searchFinished = false;
};
