/*
 * Declares a row widget and a page widget that keep the request state apart from the display. Page
 * number, page total, filter strings and sort string are plain members, and their inline setters
 * only store, so setting one neither repaints nor asks for anything. sigGetMusterRoster has a
 * parameter for the page and for each of those strings, and updateMusterRosterDetail takes a
 * MusterRosterInfo back in, so the header ties the widget to no network class.
 */
#pragma once
// The roll call: the lesson's students page by page as the room server reports them, with
// filters by online state, device and sign-on state, a coin or praise sort, a pager and (for a
// lecturer) a class selector. Every change asks the room for a new page; the window shows only
// what the last reply holds.
#include "RoomRequestRecords.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class CCommonComboBox;
class CCommonLabel;
class CComboLabel;
class CElidedLabel;
class CSortIndicatorLabel;
class CTipsWidget;
class QLabel;
class QListWidget;
class QPushButton;

// One row, built once from a student's record and the lesson's question count.
class MusterRosterItem : public QWidget
{
    Q_OBJECT
public:
    MusterRosterItem(int examCount, const StudentStatise& statise, QWidget* parent);

    void updateSignState(const QString& state);
    // Static, so the text for a device can be had without building a row.
    static QString getDeviceTypeStr(const QString& ua);

private:
    // The one child the row keeps a pointer to; it has no member through which to change its other
    // parts later.
    QLabel* m_signedLabel = nullptr;
};

class FormMusterRoster : public QWidget
{
    Q_OBJECT
public:
    explicit FormMusterRoster(QWidget* parent);
    ~FormMusterRoster() override;

    void initUI();
    void clearMusterRosterDetail();
    void requestChanged();
    QString curTutorId() const;
    bool canGotoPrevPage() const;
    bool canGotoNextPage() const;

    // Stored as given, with no check against the page total or against numbers below 1.
    void setCurPageIndex(int index) { m_curPageIndex = index; }
    void setTotalPageNum(int total) { m_totalPageNum = total; }
    void setCurDeviceType(const QString& value) { m_deviceType = value; }
    void setCurOnline(const QString& value) { m_online = value; }
    void setCurSignState(const QString& value) { m_signState = value; }
    void setCurSortType(const QString& value) { m_sortType = value; }
    int curPageIndex() const { return m_curPageIndex; }
    int totalPageNum() const { return m_totalPageNum; }

    void addItems(int examCount, const QList<StudentStatise>& list);
    void addItem(int examCount, const StudentStatise& statise);
    void initClassTutorCombo(const QList<TutorInfo>& tutors);

signals:
    // Five of the arguments are strings side by side, so two in the wrong order still compile;
    // keep to the order declared here. The defaults stand for page 1 with every string empty.
    void sigGetMusterRoster(bool isAILive = false, int pageIndex = 1, const QString& searchTutorId = QString(),
                            const QString& deviceType = QString(), const QString& searchOnline = QString(),
                            const QString& signState = QString(), const QString& sortType = QString());

public slots:
    void updateMusterRosterDetail(const MusterRosterInfo& info);
    void gotoPrevPage();
    void gotoNextPage();
    void showVersionTip(bool enter);

protected:
    bool event(QEvent* event) override;

private:
    void setupUI();
    QWidget* buildHeader(QWidget* parent);
    void initStudentOnline(CComboLabel* label);
    void initStudentDevice(CComboLabel* label);
    void initSignState(CComboLabel* label);
    void applyCountCaptions();
    // Takes the address of the string to change, which lets one handler serve several filter
    // members.
    void onFilterChosen(QString* filter, const QString& value);
    void onSortToggled(CSortIndicatorLabel* header, bool ascending);
    void onClassChosen(int index);
    void updatePager();

    // Pages count from 1, so a fresh widget stands on page 1 of 1.
    int m_totalPageNum = 1;
    int m_curPageIndex = 1;
    QString m_deviceType;
    QString m_online;
    QString m_signState;
    QString m_sortType;

    // The child pointers start as null, so a read before the widgets are built finds null and not
    // a random address.
    CCommonComboBox* m_classCombo = nullptr;
    CElidedLabel* m_tutorNameLabel = nullptr;
    QLabel* m_onlineCaption = nullptr;
    QLabel* m_onlineNum = nullptr;
    QLabel* m_onlineCount = nullptr;
    QLabel* m_signedCaption = nullptr;
    QLabel* m_signedNum = nullptr;
    QLabel* m_signedCount = nullptr;
    CComboLabel* m_headerStudent = nullptr;
    CComboLabel* m_headerDevice = nullptr;
    CComboLabel* m_headerSigned = nullptr;
    CSortIndicatorLabel* m_coinSort = nullptr;
    CSortIndicatorLabel* m_praiseSort = nullptr;
    CCommonLabel* m_versionGlyph = nullptr;
    QListWidget* m_rosterList = nullptr;
    QPushButton* m_prevButton = nullptr;
    QPushButton* m_nextButton = nullptr;
    QLabel* m_pageLabel = nullptr;
    // A QPointer turns null by itself when the tip is destroyed; test it before each use.
    QPointer<CTipsWidget> m_versionTip;
};
