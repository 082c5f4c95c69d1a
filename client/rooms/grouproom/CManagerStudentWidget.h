/*
 * Declares a panel made of a seat grid and an applicant list, where an applicant row reports
 * agreement as a user id. Data enters as info records, and the two lists are fed by separate
 * methods: the applicant methods replace, add or remove records, the seat methods take a whole
 * list. Applicants are removed by uid alone, so a caller need not keep the record it added.
 */
#pragma once
// The teacher's panel of a running group room: its running time, the seated students, the
// applicants, and the controls to remove everybody, admit one, admit automatically and end it.
#include "CGroupRoomManager.h"
#include "CIconStyleListWidget.h"

#include <QWidget>

// Only pointers to these types appear below, so forward declarations are enough; a source file
// that calls into them needs their headers.
class CElidedLabel;
class CRequestGuard;
class CStudentItemListWidget;
class QCheckBox;
class QLabel;
class QPushButton;
class QStackedLayout;

// One applicant row with its agree button.
class CStudentNameItem : public QWidget
{
    Q_OBJECT
public:
    explicit CStudentNameItem(QWidget* parent);
    // Takes a record after construction, so one row widget can be given different applicants
    // during its life.
    void updateItemInfo(const StudentNameItemInfo& info);
    CElidedLabel* nameLabel() const { return m_nameLabel; }
    QPushButton* agreeButton() const { return m_agree; }

signals:
    // Carries the user id instead of the row, so a receiver need not know which record the widget
    // shows at the moment.
    void sigAgreedStudent(QString uid);

public slots:
    void onBtAgreedClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QString m_userId;
    CElidedLabel* m_nameLabel = nullptr;
    QPushButton* m_agree = nullptr;
};

// Q_OBJECT has to sit in a concrete subclass like this one, because moc does not support class
// templates.
class CStudentNameListWidget : public CIconStyleListWidget<CStudentNameItem, StudentNameItemInfo>
{
    Q_OBJECT
public:
    explicit CStudentNameListWidget(QWidget* parent);
    void addIconInfoItemList(const QList<StudentNameItemInfo>& infos);
    // The first record of each id goes.
    void removeIconInfoItemList(const QStringList& uids);
    // Asks the records and not the row widgets, so scrolling does not affect the answer.
    bool emptyListWidget() const { return itemInfos.isEmpty(); }
    void connectSignals(CStudentNameItem* item) override;

public slots:
    void onVerticalScrollBarValueChanged(int value) override;
    void onAgreedStudentJoin(const QString& userId);
};

class CManagerStudentWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CManagerStudentWidget(QWidget* parent);

    void setStudentNameItemInfoList(const QList<StudentNameItemInfo>& infos);
    void addStudentNameItemInfo(const StudentNameItemInfo& info);
    void addStudentNameItemInfoList(const QList<StudentNameItemInfo>& infos);
    void removeStudentNameItemInfoList(const QStringList& uids);
    void setStudentHeadItemInfoList(const QList<CGroupRoomStudentItemInfo>& infos);
    void updateStudentHeadItemInfoList(const QList<CGroupRoomStudentItemInfo>& infos);
    // Sets the switch only; nothing is sent.
    void setAutoAgreeJoin(bool on);
    void updateProgressTime(int seconds);

    QLabel* timeLabel() const { return m_timeLabel; }
    QPushButton* removeButton() const { return m_removeButton; }
    QPushButton* removeIconButton() const { return m_removeIconButton; }
    QCheckBox* autoJoinBox() const { return m_autoJoin; }
    CStudentItemListWidget* seatList() const { return m_seatList; }
    CStudentNameListWidget* applicantList() const { return m_nameList; }
    // 0 the page without applicants, 1 the list.
    int applicantPage() const;

public slots:
    void onBtRemoveOutClassClicked();
    void onBtEndGroupRoomClicked();
    // The parameter fits QAbstractButton::clicked(bool), a signal that setChecked() does not emit,
    // unlike toggled(bool).
    void onBtAutoJoinClicked(bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateApplicantPage();
    void updateRemoveButtons(const QList<CGroupRoomStudentItemInfo>& infos);

    QLabel* m_titleLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_removeIconButton = nullptr;
    QCheckBox* m_autoJoin = nullptr;
    CRequestGuard* m_autoJoinGuard = nullptr;
    CStudentItemListWidget* m_seatList = nullptr;
    CStudentNameListWidget* m_nameList = nullptr;
    QStackedLayout* m_applicantStack = nullptr;
};
