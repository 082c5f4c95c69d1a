/*
 * Keeps two stacks of courseware tabs, documents keyed by lesHash and yql coursewares keyed by
 * number, hung from an anchor that follows a panel. The lists in the core's CoursewareState decide
 * which tabs are made; closing a tab clears the opened flag there, and sigSetCoursewareStatus
 * reports choices and closes. A stack that would hold fewer than two tabs is dropped whole. The
 * tab parent owns the tabs, so the maps hold guarded pointers that can turn null and are checked
 * before use.
 */
#include "CCourseWareItemRadioGroup.h"

#include "CCoursewareBtn.h"
#include "CRoundButton.h"
#include "CYqYavCore.h"
#include "YqTrackAgent.h"

#include <QDebug>
#include <QEvent>

namespace {

// Stack offsets below the anchor: 30 normally, 10 right after a close re-stacks the tabs.
constexpr int kStackOffset = 30;
constexpr int kCloseOffset = 10;
constexpr int kTabGap = 3;

// Returns a reference into the core's own state, so the flags changed while closing are seen by
// other users of that state.
CoursewareState& courseState()
{
    return CYqYavCore::instance()->coursewareState;
}

void trackChoice()
{
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("oflimare"), QStringLiteral("0090"));
}

// The tab lives on until the event loop deletes it, and guarded pointers to it stay set until
// then. Callers therefore take it out of its map first.
void dropTab(CCoursewareBtn* tab)
{
    if (!tab)
        return;
    // Detached at once; deleted once the click that may have closed it has returned.
    tab->hide();
    tab->setParent(nullptr);
    tab->deleteLater();
}

} // namespace

CCourseWareItemRadioGroup::CCourseWareItemRadioGroup(QWidget* tabParent, QObject* parent)
    : QObject(parent)
    , m_tabParent(tabParent)
{
}

CCourseWareItemRadioGroup::~CCourseWareItemRadioGroup()
{
    // The tabs belong to the tab parent; only the maps go here.
    m_documentTabs.clear();
    m_yqlTabs.clear();
}

// Skips entries whose tab was deleted elsewhere, so the size of the result can be smaller than the
// size of the map.
template <typename Key>
QList<CCoursewareBtn*> CCourseWareItemRadioGroup::liveTabs(const QMap<Key, QPointer<CCoursewareBtn>>& tabs)
{
    QList<CCoursewareBtn*> live;
    for (const QPointer<CCoursewareBtn>& tab : tabs)
        if (tab)
            live.append(tab);
    return live;
}

template <typename Key>
void CCourseWareItemRadioGroup::dropAll(QMap<Key, QPointer<CCoursewareBtn>>& tabs)
{
    // The map is emptied before the first tab is hidden, so code that runs during the hiding finds
    // no half-dropped stack. The copy keeps the pointers for the loop.
    const auto dropped = tabs;
    tabs.clear();
    for (const QPointer<CCoursewareBtn>& tab : dropped)
        dropTab(tab);
}

// Clears the flag on the whole stack first and sets it on one tab last. A null tab, or one deleted
// during the loop, leaves no tab active.
template <typename Key>
void CCourseWareItemRadioGroup::activateOnly(const QMap<Key, QPointer<CCoursewareBtn>>& tabs, CCoursewareBtn* tab)
{
    QPointer<CCoursewareBtn> guard(tab);
    for (const QPointer<CCoursewareBtn>& other : tabs)
        if (other)
            other->SetActiveFlag(false);
    if (guard)
        guard->SetActiveFlag(true);
}

QList<CCoursewareBtn*> CCourseWareItemRadioGroup::documentTabs() const
{
    return liveTabs(m_documentTabs);
}

QList<CCoursewareBtn*> CCourseWareItemRadioGroup::yqlTabs() const
{
    return liveTabs(m_yqlTabs);
}

// The anchor is the top right corner the stack hangs from. With anchor (500, 100), offset 30 and
// tabs 120 wide and 40 high, index 1 lands at x = 500 - 120 = 380 and y = 100 + 30 + 43 = 173.
void CCourseWareItemRadioGroup::placeTab(CCoursewareBtn* tab, int index, int offset) const
{
    if (tab)
        tab->move(m_anchor.x() - tab->width(), m_anchor.y() + offset + index * (tab->height() + kTabGap));
}

// Positions follow the key order of the map, not the order in which the tabs were opened.
template <typename Key>
void CCourseWareItemRadioGroup::stack(const QMap<Key, QPointer<CCoursewareBtn>>& tabs, int offset) const
{
    int index = 0;
    for (const QPointer<CCoursewareBtn>& tab : tabs)
        placeTab(tab, index++, offset);
}

template <typename Key>
void CCourseWareItemRadioGroup::setVisibleAll(const QMap<Key, QPointer<CCoursewareBtn>>& tabs, bool visible)
{
    for (const QPointer<CCoursewareBtn>& tab : tabs)
        if (tab)
            tab->setVisible(visible);
}

template <typename Key>
void CCourseWareItemRadioGroup::removeTab(QMap<Key, QPointer<CCoursewareBtn>>& tabs, const Key& key)
{
    auto it = tabs.find(key);
    if (it == tabs.end())
        return;
    // The pointer is taken out before the erase, which invalidates the iterator.
    CCoursewareBtn* tab = it.value();
    tabs.erase(it);
    dropTab(tab);
}

void CCourseWareItemRadioGroup::moveCoursewareItemGroup(int x, int y)
{
    moveCoursewareItemGroup(QPoint(x, y));
}

// Uses the normal offset, so the first panel move after a close takes the tabs from offset 10 back
// to 30.
void CCourseWareItemRadioGroup::moveCoursewareItemGroup(const QPoint& anchor)
{
    m_anchor = anchor;
    stack(m_documentTabs, kStackOffset);
    stack(m_yqlTabs, kStackOffset);
}

// The filter leaves the former panel first, so that its moves no longer shift the tabs. A null
// panel ends the following and puts the anchor at (0, 0).
void CCourseWareItemRadioGroup::followPanel(QWidget* panel)
{
    if (m_panel)
        m_panel->removeEventFilter(this);
    m_panel = panel;
    if (panel)
        panel->installEventFilter(this);
    moveCoursewareItemGroup(panelAnchor());
}

// The result is in the coordinates of the tab parent, because the tabs are moved within it. For a
// direct child, pos() already is that.
QPoint CCourseWareItemRadioGroup::panelAnchor() const
{
    if (!m_panel)
        return QPoint();
    if (!m_tabParent || m_panel->parentWidget() == m_tabParent)
        return m_panel->pos();
    // The panel was lifted out of the tab parent (into its window): the same place on screen.
    return m_tabParent->mapFromGlobal(m_panel->mapToGlobal(QPoint(0, 0)));
}

bool CCourseWareItemRadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_panel) {
        const QEvent::Type type = event->type();
        // A change of parent counts as well as a move, since it changes the coordinate system that
        // pos() refers to. The event is only observed and goes on to the panel.
        if (type == QEvent::Move || type == QEvent::Show || type == QEvent::ParentChange)
            moveCoursewareItemGroup(panelAnchor());
    }
    return QObject::eventFilter(watched, event);
}

void CCourseWareItemRadioGroup::clearItems()
{
    dropAll(m_documentTabs);
}

void CCourseWareItemRadioGroup::showPPTButtons(bool visible)
{
    setVisibleAll(m_documentTabs, visible);
}

void CCourseWareItemRadioGroup::showYQLButtons(bool visible)
{
    setVisibleAll(m_yqlTabs, visible);
}

void CCourseWareItemRadioGroup::hideAll()
{
    showYQLButtons(false);
    showPPTButtons(false);
}

// Here 1 stands for documents and 0 for yql coursewares, while the info and close methods take 0
// or 1 for documents and 4 for yql. Any other type leaves both stacks hidden.
void CCourseWareItemRadioGroup::onCourseTypeChanged(int type)
{
    hideAll();
    const CoursewareState& state = courseState();
    if (type == 1) {
        // Stays empty when the current id matches no document in the list; the tabs are then shown
        // with none active.
        QString current;
        for (const CourseWareForTeacher& doc : state.documentCoursewares)
            if (doc.lesHash == state.currentCoursewareId)
                current = doc.lesHash;
        for (auto it = m_documentTabs.cbegin(); it != m_documentTabs.cend(); ++it) {
            if (!it.value())
                continue;
            it.value()->SetActiveFlag(!current.isEmpty() && it.key().compare(current, Qt::CaseInsensitive) == 0);
            it.value()->show();
        }
    } else if (type == 0) {
        // A separate flag is needed because 0 in `current` could not be told from a courseware
        // numbered 0.
        bool found = false;
        int current = 0;
        for (const CourseWareYql& yql : state.yqlCoursewares) {
            if (QString::number(yql.stuCoursewareId) == state.currentCoursewareId) {
                found = true;
                current = yql.stuCoursewareId;
            }
        }
        for (auto it = m_yqlTabs.cbegin(); it != m_yqlTabs.cend(); ++it) {
            if (!it.value())
                continue;
            it.value()->SetActiveFlag(found && it.key() == current);
            it.value()->show();
        }
    }
}

// The id is read as a hash text or as a number depending on the type. Both stacks are hidden
// first, so an unknown type shows nothing.
void CCourseWareItemRadioGroup::onCoursewareInfoChanged(int type, QVariant id)
{
    hideAll();
    if (type == 0 || type == 1)
        coursewareInfoChanged(id.toString());
    else if (type == 4)
        yqlInfoChanged(id.toInt());
}

CCoursewareBtn* CCourseWareItemRadioGroup::makeTab(const QString& name, const QString& id, bool active)
{
    auto* tab = new CCoursewareBtn(m_tabParent);
    tab->SetActiveFlag(active);
    tab->SetDocName(name);
    tab->setDocId(id);
    return tab;
}

void CCourseWareItemRadioGroup::coursewareInfoChanged(const QString& lesHash)
{
    showPPTButtons(true);
    for (const CourseWareForTeacher& doc : courseState().documentCoursewares) {
        const QString key = doc.lesHash;
        // The lookup comes before the opened check: a tab that exists is only marked again, and
        // the opened flag matters just for making new ones.
        if (CCoursewareBtn* tab = m_documentTabs.value(key)) {
            tab->SetActiveFlag(key == lesHash);
            continue;
        }
        if (!doc.opened || key.isEmpty())
            continue;
        CCoursewareBtn* tab = makeTab(doc.name, key, key == lesHash);
        // The tab can be deleted while its connections are still in use elsewhere, so the handlers
        // hold a guarded pointer. With `this` as context, they are disconnected when the group
        // goes, although the tabs may outlive it.
        QPointer<CCoursewareBtn> guard(tab);
        connect(tab->closeButton(), &QPushButton::clicked, this, [this, guard] {
            if (guard)
                closeCourseware(0, guard->docId());
        });
        connect(tab, &QPushButton::clicked, this, [this, guard] { chooseDocument(guard); });
        placeTab(tab, m_documentTabs.size(), kStackOffset);
        tab->show();
        m_documentTabs.insert(key, tab);
    }
    // With one open document its tab is made and dropped again in the same call. When a second one
    // opens, the loop makes both tabs, as the first document is still marked opened.
    if (documentTabs().size() < 2)
        clearItems();
}

void CCourseWareItemRadioGroup::yqlInfoChanged(int stuCoursewareId)
{
    showYQLButtons(true);
    for (const CourseWareYql& yql : courseState().yqlCoursewares) {
        const int key = yql.stuCoursewareId;
        if (CCoursewareBtn* tab = m_yqlTabs.value(key)) {
            tab->SetActiveFlag(key == stuCoursewareId);
            continue;
        }
        if (!yql.opened)
            continue;
        // The number is stored in the tab as text, and the click handlers turn it back into an
        // int.
        CCoursewareBtn* tab = makeTab(yql.name, QString::number(key), key == stuCoursewareId);
        QPointer<CCoursewareBtn> guard(tab);
        connect(tab->closeButton(), &QPushButton::clicked, this, [this, guard] {
            if (guard)
                closeYQL(guard->docId().toInt());
        });
        connect(tab, &QPushButton::clicked, this, [this, guard] { chooseYql(guard); });
        placeTab(tab, m_yqlTabs.size(), kStackOffset);
        tab->show();
        m_yqlTabs.insert(key, tab);
    }
    if (yqlTabs().size() < 2)
        dropAll(m_yqlTabs);
}

void CCourseWareItemRadioGroup::chooseDocument(CCoursewareBtn* tab)
{
    if (!tab)
        return;
    // The id is copied before the signal goes out, since a slot may close or rebuild the tabs.
    const QString id = tab->docId();
    QPointer<CCoursewareBtn> guard(tab);
    for (const CourseWareForTeacher& doc : courseState().documentCoursewares)
        if (doc.lesHash.compare(id, Qt::CaseInsensitive) == 0)
            trackChoice();
    // The first argument is the kind (0 document, 4 yql), the second is 0 for a choice and 1 for a
    // close. The active mark is set after the slots have run, so the clicked tab wins over marks
    // they set.
    emit sigSetCoursewareStatus(0, 0, id);
    activateOnly(m_documentTabs, guard);
}

void CCourseWareItemRadioGroup::chooseYql(CCoursewareBtn* tab)
{
    if (!tab)
        return;
    const int id = tab->docId().toInt();
    QPointer<CCoursewareBtn> guard(tab);
    for (const CourseWareYql& yql : courseState().yqlCoursewares)
        if (yql.stuCoursewareId == id)
            trackChoice();
    emit sigSetCoursewareStatus(4, 0, id);
    activateOnly(m_yqlTabs, guard);
}

void CCourseWareItemRadioGroup::closeCourseware(int type, QVariant id)
{
    if (type == 0 || type == 1)
        closePPT(id.toString());
    else if (type == 4)
        closeYQL(id.toInt());
}

void CCourseWareItemRadioGroup::closePPT(const QString& lesHash)
{
    // Counted from the core's list and not from the tabs, so an open document without a tab counts
    // too.
    int othersOpen = 0;
    bool known = false;
    for (CourseWareForTeacher& doc : courseState().documentCoursewares) {
        if (!lesHash.isEmpty() && doc.lesHash.compare(lesHash, Qt::CaseInsensitive) == 0) {
            known = true;
            doc.opened = false;
            doc.openedAtMs = 0;
        } else if (doc.opened) {
            ++othersOpen;
        }
    }
    // A tab whose document left the core's list (a resource refresh) still closes.
    auto tab = m_documentTabs.begin();
    // The map is searched by hand because its keys are case-sensitive and this match is not. An
    // empty hash matches nothing, here or in the loop above, and so ends in the early return.
    while (tab != m_documentTabs.end() && (lesHash.isEmpty() || tab.key().compare(lesHash, Qt::CaseInsensitive) != 0))
        ++tab;
    if (!known && tab == m_documentTabs.end()) {
        qDebug().noquote() << "courseware tabs: no document" << lesHash << "to close";
        return;
    }
    // The key is copied because removeTab erases the map entry that holds it. The iterator is not
    // valid afterwards.
    if (tab != m_documentTabs.end())
        removeTab(m_documentTabs, QString(tab.key()));
    // Fewer than two left open: no tab stays (also one whose document left the list).
    if (othersOpen < 2) {
        dropAll(m_documentTabs);
    } else {
        stack(m_documentTabs, kCloseOffset);
        // The palette shows the open document opened last (the earlier one on a tie); its tab is
        // the one that looks active, so that tab and whiteboard agree (also when the closed tab
        // was not the one on show).
        const CourseWareForTeacher* next = nullptr;
        // The strict comparison keeps the earlier entry on a tie: with times 100, 300 and 300 the
        // second document is taken.
        for (const CourseWareForTeacher& doc : courseState().documentCoursewares)
            if (doc.opened && (!next || next->openedAtMs < doc.openedAtMs))
                next = &doc;
        if (next) {
            CCoursewareBtn* shown = nullptr;
            for (auto it = m_documentTabs.cbegin(); it != m_documentTabs.cend() && !shown; ++it)
                if (it.value() && it.key().compare(next->lesHash, Qt::CaseInsensitive) == 0)
                    shown = it.value();
            if (shown)
                activateOnly(m_documentTabs, shown);
        }
    }
    // Sent last, when the flags and tabs are already up to date for the slots.
    emit sigSetCoursewareStatus(0, 1, lesHash);
}

void CCourseWareItemRadioGroup::closeYQL(int stuCoursewareId)
{
    int othersOpen = 0;
    bool known = false;
    for (CourseWareYql& yql : courseState().yqlCoursewares) {
        if (yql.stuCoursewareId == stuCoursewareId) {
            known = true;
            yql.opened = false;
        } else if (yql.opened) {
            ++othersOpen;
        }
    }
    // A tab whose own courseware left the core's list (a resource refresh) still closes.
    if (!known && !m_yqlTabs.contains(stuCoursewareId)) {
        qDebug().noquote() << "courseware tabs: no own courseware" << stuCoursewareId << "to close";
        return;
    }
    // Does nothing when the courseware is listed but has no tab.
    removeTab(m_yqlTabs, stuCoursewareId);
    // With three open, closing one leaves two others and the stack stays. Closing the next leaves
    // one, and its tab goes too.
    if (othersOpen < 2) {
        dropAll(m_yqlTabs);
    } else {
        stack(m_yqlTabs, kCloseOffset);
        // The palette shows the first open one; only its tab looks active.
        for (const CourseWareYql& yql : courseState().yqlCoursewares) {
            if (!yql.opened)
                continue;
            if (CCoursewareBtn* tab = m_yqlTabs.value(yql.stuCoursewareId))
                activateOnly(m_yqlTabs, tab);
            // Stops at the first open entry even if it has no tab; the active marks then stay as
            // they were.
            break;
        }
    }
    emit sigSetCoursewareStatus(4, 1, stuCoursewareId);
}
