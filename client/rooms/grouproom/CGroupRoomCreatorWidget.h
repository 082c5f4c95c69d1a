/*
 * Declares two row widgets and the dialog that ties them together around shared GRCStuInfo
 * records. Data goes down through updateItemInfo, which copies a record into a row; user actions
 * come back up as row signals after the record's picked flag has been written. The dialog turns
 * those signals into its list of chosen students and reports the outcome through its own two
 * signals.
 */
#pragma once
// The teacher's dialog for opening a group room: the roster on the left with a search and each
// student's reason for not taking part, the choice on the right, stopped at the room's capacity.
#include "CGroupRoomManager.h"
#include "CIconStyleListWidget.h"

#include <QMap>
#include <QWeakPointer>
#include <QWidget>

class CAutoElidedLabel;
class CCommonSearchEdit;
class QCheckBox;
class QLabel;
class QPushButton;

// One roster row.
class CCheckStudentItem : public QWidget
{
    Q_OBJECT
public:
    explicit CCheckStudentItem(QWidget* parent);
    void updateItemInfo(QWeakPointer<GRCStuInfo> info);
    QCheckBox* checkBox() const { return m_check; }
    CAutoElidedLabel* nameLabel() const { return m_name; }
    QLabel* statusLabel() const { return m_status; }

signals:
    // Sent when the box changes while its record is alive, with picked already updated;
    // updateItemInfo does not trigger it.
    void stateChanged(QWeakPointer<GRCStuInfo> info);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCheckBox* m_check = nullptr;
    CAutoElidedLabel* m_name = nullptr;
    QLabel* m_status = nullptr;
    // Weak, so a row does not keep a student alive after the roster has dropped the record.
    QWeakPointer<GRCStuInfo> m_info;
};

// One chosen row with its remove button.
class CDeleteStudentItem : public QWidget
{
    Q_OBJECT
public:
    explicit CDeleteStudentItem(QWidget* parent);
    void updateItemInfo(QWeakPointer<GRCStuInfo> info);
    CAutoElidedLabel* nameLabel() const { return m_name; }
    QLabel* statusLabel() const { return m_status; }
    QPushButton* removeButton() const { return m_remove; }

signals:
    // Sent after the record's picked flag was cleared; the receiver has to take the student out of
    // the choice and redraw the roster.
    void removed(const QString& uid);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CAutoElidedLabel* m_name = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_remove = nullptr;
    QWeakPointer<GRCStuInfo> m_info;
};

class CGroupRoomCreatorWidget : public QWidget
{
    Q_OBJECT
public:
    using ChooseList = CIconStyleListWidgetEx<CCheckStudentItem, QWeakPointer<GRCStuInfo>>;
    using ChosenList = CIconStyleListWidgetEx<CDeleteStudentItem, QWeakPointer<GRCStuInfo>>;

    explicit CGroupRoomCreatorWidget(QWidget* parent);

    void setRoomCapacity(int capacity);
    void setStudentList(const QList<QSharedPointer<GRCStuInfo>>& students);
    void updateOnlineStuCount(int online, int total);
    void getSearchStudentList();
    void updateSelectListView();
    // enabled applies to students not yet picked; refresh also redraws the roster at its present
    // scroll position.
    void enabledChooseListView(bool enabled, bool refresh);
    void connectChooseItemSignals(CCheckStudentItem* item);
    void connectSelectedItemSignals(CDeleteStudentItem* item);

    ChooseList* chooseList() const { return m_chooseList; }
    ChosenList* chosenList() const { return m_chosenList; }
    QLabel* onlineCountLabel() const { return m_onlineLabel; }
    QLabel* chosenCountLabel() const { return m_chosenLabel; }
    QLabel* rosterPlaceholderLabel() const { return m_noStudentLabel; }
    QWidget* rosterPlaceholder() const { return m_noStudent; }
    QWidget* chosenPlaceholder() const { return m_noSelected; }
    QPushButton* startButton() const { return m_start; }
    CCommonSearchEdit* searchEdit() const { return m_search; }
    const QList<QWeakPointer<GRCStuInfo>>& chosen() const { return m_selected; }

signals:
    // Emitted first on start, with user id to name for the picks, including those who cannot join
    // now.
    void sigSelectedUidList(const QMap<QString, QString>& selected);
    // Emitted second, with the ids of picks who are online and have no status; the list may be
    // empty.
    void sigOpenGroupRoom(const QStringList& userIds);

public slots:
    void onBtRightClicked();
    void onStudentStatusChanged();

private:
    void onSearchTextChanged(const QString& text);
    void onChooseStateChanged(QWeakPointer<GRCStuInfo> info);
    void onChosenRemoved(const QString& uid);
    // The first chosen entry of that user goes.
    void removeChosen(const QString& uid);
    void onUpdateUserInfo(const YqUserInfo& user);
    void showRosterOrPlaceholder();

    ChooseList* m_chooseList = nullptr;
    QLabel* m_onlineLabel = nullptr;
    QWidget* m_noStudent = nullptr;
    QLabel* m_noStudentLabel = nullptr;
    ChosenList* m_chosenList = nullptr;
    QLabel* m_chosenLabel = nullptr;
    QWidget* m_noSelected = nullptr;
    QPushButton* m_start = nullptr;
    // Compared with the number of picks for equality. While it is 0 no lock is triggered, as a
    // pick makes the size at least 1.
    int m_capacity = 0;
    QString m_searchText;
    int m_onlineCount = 0;
    // The dialog's owning references; the two weak lists below rely on these records staying
    // alive.
    QList<QSharedPointer<GRCStuInfo>> m_students;
    QList<QWeakPointer<GRCStuInfo>> m_searchResult;
    // In the order of picking, and independent of the search filter.
    QList<QWeakPointer<GRCStuInfo>> m_selected;
    CCommonSearchEdit* m_search = nullptr;
};
