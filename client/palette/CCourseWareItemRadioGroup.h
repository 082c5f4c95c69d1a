#pragma once
// The courseware tabs beside the courseware area: one tab per opened document, or per opened own
// courseware, shown while two or more of that kind are open and the kind is on the whiteboard.
// The group switches nothing itself: a click or a close is reported through
// sigSetCoursewareStatus, which the room window hands to the palette.
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class CCoursewareBtn;

class CCourseWareItemRadioGroup : public QObject
{
    Q_OBJECT
public:
    CCourseWareItemRadioGroup(QWidget* tabParent, QObject* parent);
    ~CCourseWareItemRadioGroup() override;

    void moveCoursewareItemGroup(int x, int y);
    void moveCoursewareItemGroup(const QPoint& anchor);
    // Keeps the tabs beside @p panel, the courseware area: stacked at once at its top-left, and
    // again whenever it moves, is shown or changes its parent.
    void followPanel(QWidget* panel);
    // Deletes every document tab; own-courseware tabs stay.
    void clearItems();

    void coursewareInfoChanged(const QString& lesHash);
    void yqlInfoChanged(int stuCoursewareId);
    void closeCourseware(int type, QVariant id);
    void closePPT(const QString& lesHash);
    void closeYQL(int stuCoursewareId);
    void showPPTButtons(bool visible);
    void showYQLButtons(bool visible);

    QPoint position() const { return m_anchor; }
    // The tabs in key order, for the room windows' placement and for tests.
    QList<CCoursewareBtn*> documentTabs() const;
    QList<CCoursewareBtn*> yqlTabs() const;

public slots:
    void onCourseTypeChanged(int type);
    void onCoursewareInfoChanged(int type, QVariant id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // type 0 with a document's lesHash (text) or 4 with an own courseware's stuCoursewareId (int);
    // status 0 chosen, 1 closed.
    void sigSetCoursewareStatus(int type, int status, QVariant id);

private:
    template <typename Key>
    void stack(const QMap<Key, QPointer<CCoursewareBtn>>& tabs, int offset) const;
    template <typename Key>
    static void setVisibleAll(const QMap<Key, QPointer<CCoursewareBtn>>& tabs, bool visible);
    template <typename Key>
    static QList<CCoursewareBtn*> liveTabs(const QMap<Key, QPointer<CCoursewareBtn>>& tabs);
    template <typename Key>
    static void dropAll(QMap<Key, QPointer<CCoursewareBtn>>& tabs);
    template <typename Key>
    static void activateOnly(const QMap<Key, QPointer<CCoursewareBtn>>& tabs, CCoursewareBtn* tab);
    template <typename Key>
    static void removeTab(QMap<Key, QPointer<CCoursewareBtn>>& tabs, const Key& key);
    void hideAll();
    CCoursewareBtn* makeTab(const QString& name, const QString& id, bool active);
    void placeTab(CCoursewareBtn* tab, int index, int offset) const;
    void chooseDocument(CCoursewareBtn* tab);
    void chooseYql(CCoursewareBtn* tab);

    QPoint panelAnchor() const;

    QPointer<QWidget> m_tabParent;
    QPointer<QWidget> m_panel;
    QPoint m_anchor;
    QMap<QString, QPointer<CCoursewareBtn>> m_documentTabs;
    QMap<int, QPointer<CCoursewareBtn>> m_yqlTabs;
};
