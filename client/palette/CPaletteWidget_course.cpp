// The palette's course and page logic: course types, page turns and requests, opening and
// closing documents and own coursewares, the course-type buttons and the courseware list's relay.
// Every result goes to the courseware page as a "COURSE_EVENT" message and, in the classroom,
// to the room socket first.
#include "CPaletteWidget.h"

#include "CCoursePanel.h"
#include "CSocketControl.h"
#include "CStudyRoomManager.h"
#include "CToolPanel.h"
#include "CYqYavCore.h"
#include "CourseMessageLog.h"
#include "SocketEventRecords.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"
#include "YqLessonWords.h"
#include "YqTrackAgent.h"

#include <QDateTime>
#include <QDebug>
#include <QIntValidator>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Returns a reference into the shared core object, so a write through it, or through a local
// reference taken from it, is seen by the rest of the program at once.
CoursewareState& courseState()
{
    return CYqYavCore::instance()->coursewareState;
}

// The stage is compared with the YqLessonWords values and also sent unchanged as "courseProgress"
// in course messages.
QString lessonStage()
{
    return CYqYavCore::instance()->courseInfo.progress;
}

const char* boolText(bool b)
{
    return b ? "true" : "false";
}

void track(const char* eventId)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(QLatin1String(eventId), QStringLiteral("0090"));
}

// "PDF" or "PPT" for a document kind; empty for any other kind, which sends nothing.
QString documentName(int kind)
{
    if (kind == 1)
        return QStringLiteral("PDF");
    if (kind == 0)
        return QStringLiteral("PPT");
    return QString();
}

} // namespace

// ---- page records ----

CourseWareForTeacher* CPaletteWidget::documentRecord()
{
    // The const overload makes the choice, so the rule exists once. The static_cast selects that
    // overload; without it this method would call itself forever. Removing const is allowed here
    // because the records themselves are not const objects.
    return const_cast<CourseWareForTeacher*>(static_cast<const CPaletteWidget*>(this)->documentRecord());
}

const CourseWareForTeacher* CPaletteWidget::documentRecord() const
{
    // A tutor has separate documents before and after the lesson. In other stages, and for other
    // roles, the course panel's current document counts. Null can come only from that last case,
    // when the panel is gone.
    CYqYavCore* core = CYqYavCore::instance();
    if (core->isSelfTutor() && lessonStage() == YqLessonWords::preLesson())
        return &core->coursewareState.beforeLessonDocument;
    if (core->isSelfTutor() && lessonStage() == YqLessonWords::afterLesson())
        return &core->coursewareState.afterLessonDocument;
    return m_coursePanel ? &m_coursePanel->currentDocument : nullptr;
}

bool CPaletteWidget::hasCurrentYql() const
{
    // Either field is enough to count as a courseware; an item with both empty is treated as none.
    return m_coursePanel && (!m_coursePanel->currentYql.content.isEmpty() || !m_coursePanel->currentYql.jsonText.isEmpty());
}

int CPaletteWidget::currCourseNum() const
{
    // Kind 0 is an own courseware, 1 a document and 2 the board. A missing record gives 0, which
    // lies below the first page, so the range checks in onCoursePageChanged refuse it.
    switch (courseState().coursewareKind) {
    case 0: return m_coursePanel ? m_coursePanel->currentYql.currentPage : 0;
    case 1: return documentRecord() ? documentRecord()->currentPage : 0;
    case 2: return m_draftPageNum;
    default: return 0;
    }
}

int CPaletteWidget::currCourseMaxNum() const
{
    switch (courseState().coursewareKind) {
    case 0: return m_coursePanel ? m_coursePanel->currentYql.pageCount : 0;
    case 1: return documentRecord() ? documentRecord()->pageCount : 0;
    // The board has a fixed 100 pages. The same limit is written out in the page turns, the arrow
    // checks, draftMessage and ChangePageNum, so a change here has to be made there as well.
    case 2: return 100;
    default: return 0;
    }
}

void CPaletteWidget::setArrow(QPushButton* button, bool usable)
{
    if (!button)
        return;
    // Only the cursor and style change; the button stays enabled and still delivers clicks. That
    // is why the click handlers check the page bounds again themselves.
    button->setCursor(usable ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    button->setStyleSheet(usable ? arrowUsableStyle() : arrowBoundStyle());
    button->update();
}

void CPaletteWidget::setArrows(bool previousUsable, bool nextUsable)
{
    setArrow(m_lastPageBtn, previousUsable);
    setArrow(m_nextPageBtn, nextUsable);
}

// ---- course messages ----

QVariantMap CPaletteWidget::yqlMessage() const
{
    QVariantMap message;
    if (!m_coursePanel)
        return message;
    const CourseWareYql& yql = m_coursePanel->currentYql;
    message.insert(QStringLiteral("data"), yql.jsonText);
    // The message names the courseware by coursewareHfiveId, while currentCoursewareId and the
    // panel calls use stuCoursewareId. The two ids are not interchangeable.
    message.insert(QStringLiteral("id"), QString::number(yql.coursewareHfiveId));
    message.insert(QStringLiteral("name"), QStringLiteral("YQL"));
    message.insert(QStringLiteral("type"), QStringLiteral("yql"));
    // The page is read as it stands now, so a page turn has to store the new page before building
    // the message.
    message.insert(QStringLiteral("page"), yql.currentPage);
    message.insert(QStringLiteral("pageTotal"), yql.pageCount);
    return message;
}

QVariantMap CPaletteWidget::documentMessage(const CourseWareForTeacher& doc, const QString& name) const
{
    QVariantMap message;
    message.insert(QStringLiteral("data"), doc.jsonText);
    message.insert(QStringLiteral("id"), doc.lesHash);
    message.insert(QStringLiteral("name"), name);
    // The type is "pdf" whichever name the caller passes, so PDF and PPT documents differ only in
    // the "name" entry.
    message.insert(QStringLiteral("type"), QStringLiteral("pdf"));
    message.insert(QStringLiteral("page"), doc.currentPage);
    message.insert(QStringLiteral("pageTotal"), doc.pageCount);
    return message;
}

// The board has no content of its own to send, so there is no "data" entry. The page is a
// parameter because a type change passes the shared boardPage while a page turn passes the new
// page.
QVariantMap CPaletteWidget::draftMessage(int page) const
{
    QVariantMap message;
    message.insert(QStringLiteral("id"), QStringLiteral("draftboard"));
    message.insert(QStringLiteral("name"), QStringLiteral("黑板"));
    message.insert(QStringLiteral("page"), page);
    message.insert(QStringLiteral("pageTotal"), 100);
    message.insert(QStringLiteral("type"), QStringLiteral("draftboard"));
    return message;
}

void CPaletteWidget::emitCourseMessage(const QVariantMap& message)
{
    // An empty map still becomes a valid empty JSON object, and toJson() indents by default, so
    // the text spans several lines.
    const QString text = QString::fromUtf8(QJsonDocument::fromVariant(message).toJson());
    qDebug().noquote() << "palette course event:" << paletteMessageLogText(QStringLiteral("COURSE_EVENT"), text);
    emit sendYqlMessage(QStringLiteral("COURSE_EVENT"), text);
}

void CPaletteWidget::pageTurnTail(QVariantMap message)
{
    // The message builders leave the stage out; it is added here for page turns and separately by
    // the methods that open a course or change its type.
    message.insert(QStringLiteral("courseProgress"), lessonStage());
    // The call carries the course kind and no page number; the callers have stored the new page by
    // this point.
    if (m_classroom)
        CSocketControl::instance()->whiteboardPageSwith(courseState().coursewareKind);
    emitCourseMessage(message);
}

// ---- course type ----

void CPaletteWidget::setYqlCourseType(int type, bool notify)
{
    qDebug().noquote() << "into CPaletteWidget::setYqlCourseType, value:" << type << boolText(notify);
    // Stored before the signal goes out, so a directly connected slot that asks for the course
    // kind already gets the new one.
    courseState().coursewareKind = type;
    emit YqlCourseTypeChanged(type, notify);
    UpdateCSS4YqlBtns();
    // Tracking does not look at notify and does not compare with the previous kind, so a type set
    // by the room's answer is counted too, as is a repeated one.
    if (type == 0)
        track("rsz");
    else if (type == 1)
        track("rspp");
    else if (type == 2)
        track("rsb");
}

void CPaletteWidget::OnYqlCourseTypeChanged(int type, bool notify)
{
    qDebug().noquote() << "into OnYqlCourseTypeChanged, type:" << type << ",notify:" << boolText(notify);
    QVariantMap message;
    if (type == 0) {
        if (!m_coursePanel)
            return;
        const CourseWareYql& yql = m_coursePanel->currentYql;
        // Both arrows follow the stored page: page 1 of 5 allows only next, 5 of 5 only previous,
        // 1 of 1 neither. They are set before the check for an empty item, so they are refreshed
        // even when no message follows.
        setArrows(yql.currentPage > 1, yql.currentPage < yql.pageCount);
        // No own courseware to show: nothing names an empty item.
        if (!hasCurrentYql()) {
            qDebug().noquote() << "in OnYqlCourseTypeChanged, no own courseware to show";
            return;
        }
        message = yqlMessage();
    } else if (type == 1) {
        const CourseWareForTeacher* doc = documentRecord();
        if (!doc)
            return;
        setArrows(doc->currentPage > 1, doc->currentPage < doc->pageCount);
        const QString name = documentName(doc->docType);
        if (name.isEmpty())
            return;
        if (doc->lesHash.isEmpty()) {
            qDebug().noquote() << "in OnYqlCourseTypeChanged, no document to show";
            return;
        }
        message = documentMessage(*doc, name);
    } else if (type == 2) {
        // Page 99 still allows a step to 100; page 100 does not allow another.
        setArrows(m_draftPageNum > 1, m_draftPageNum <= 99);
        message = draftMessage(courseState().boardPage);
    }
    // This path does not use pageTurnTail because that requests a page switch from the room, while
    // a type change publishes the whiteboard data. The stage therefore has to be added here.
    message.insert(QStringLiteral("courseProgress"), lessonStage());
    const QString text = QString::fromUtf8(QJsonDocument::fromVariant(message).toJson());
    emit sendYqlMessage(QStringLiteral("COURSE_EVENT"), text);
    qDebug().noquote() << "in OnYqlCourseTypeChanged, course event info:"
                       << paletteMessageLogText(QStringLiteral("COURSE_EVENT"), text);
    // onCurWhiteboardDataResponse passes false for notify, since the type then came from the room
    // and should not be sent straight back to it.
    if (notify && m_classroom)
        CSocketControl::instance()->whiteboardData(type);
}

// ---- page turns ----

void CPaletteWidget::onCoursePageChanged(int page)
{
    const int type = courseState().coursewareKind;
    qDebug().noquote() << "in onCoursePageChanged, page:" << page << ",course type:" << type;
    if (type == 0) {
        if (!m_coursePanel)
            return;
        CourseWareYql& yql = m_coursePanel->currentYql;
        // Checked before anything is touched, so a refused page leaves the record, the arrows and
        // the page box as they were. With a page count of 0, no page passes.
        if (page < 1 || page > yql.pageCount) {
            qDebug().noquote() << "PaletteWidget onCoursePageChanged, yql page num invalid, page:" << page;
            return;
        }
        // A pending answer goes out before the page moves, so a screenshot taken for an open
        // question is requested while the old page is still the stored one.
        onSendYqlDoAnswer();
        yql.currentPage = page;
        // The range check above has passed, so comparing with the two ends is enough: page 3 of 5
        // enables both arrows, and page 5 only the previous one.
        setArrows(page != 1, page != yql.pageCount);
        m_coursePanel->updateCourseCurrentPage(4, yql.stuCoursewareId, page);
        const QVariantMap message = yqlMessage();
        ChangePageNum();
        pageTurnTail(message);
    } else if (type == 1) {
        CourseWareForTeacher* doc = documentRecord();
        if (!doc)
            return;
        // documentRecord() may be a tutor's before- or after-lesson document, so the limit is that
        // document's own page count.
        if (page < 1 || page > doc->pageCount) {
            qDebug().noquote() << "PaletteWidget onCoursePageChanged, courware page num invalid, page:" << page;
            return;
        }
        setArrows(page != 1, page != doc->pageCount);
        doc->currentPage = page;
        if (doc->docType != 0 && doc->docType != 1)
            return;
        if (m_coursePanel)
            m_coursePanel->updateCourseCurrentPage(0, doc->lesHash, page);
        ChangePageNum();
        pageTurnTail(documentMessage(*doc, QStringLiteral("PPT")));
    } else if (type == 2) {
        if (page < 1 || page > 100) {
            qDebug().noquote() << "PaletteWidget onCoursePageChanged, draftboard page num invalid, page:" << page;
            return;
        }
        setArrows(page != 1, page != 100);
        m_draftPageNum = page;
        // The shared copy is updated with the member, so choosing the board again later sends the
        // page that was last shown.
        courseState().boardPage = page;
        const QVariantMap message = draftMessage(page);
        ChangePageNum();
        pageTurnTail(message);
    } else {
        pageTurnTail(QVariantMap());
    }
}

void CPaletteWidget::OnNextPageClicked()
{
    const int type = courseState().coursewareKind;
    QVariantMap message;
    if (type == 0) {
        if (!m_coursePanel)
            return;
        CourseWareYql& yql = m_coursePanel->currentYql;
        // Using >= also stops an empty courseware, 0 of 0, and a stored page beyond the end.
        // Nothing is sent then; only the arrow's look is corrected.
        if (yql.currentPage >= yql.pageCount) {
            setArrow(m_nextPageBtn, false);
            return;
        }
        // Both arrows are enabled first, then next is switched off again if the step reached the
        // end. From 4 of 5 the page becomes 5, leaving only previous; from 1 of 5 it becomes 2,
        // and both stay usable.
        setArrows(true, true);
        ++yql.currentPage;
        if (yql.currentPage >= yql.pageCount)
            setArrow(m_nextPageBtn, false);
        onSendYqlDoAnswer();
        // The course panel is told the new page as well, by stuCoursewareId.
        m_coursePanel->updateCourseCurrentPage(4, yql.stuCoursewareId, yql.currentPage);
        message = yqlMessage();
    } else if (type == 1) {
        CourseWareForTeacher* doc = documentRecord();
        if (!doc)
            return;
        if (doc->currentPage >= doc->pageCount) {
            setArrow(m_nextPageBtn, false);
            return;
        }
        setArrows(true, true);
        ++doc->currentPage;
        if (doc->currentPage >= doc->pageCount)
            setArrow(m_nextPageBtn, false);
        const QString name = documentName(doc->docType);
        if (name.isEmpty())
            return;
        if (m_coursePanel)
            m_coursePanel->updateCourseCurrentPage(0, doc->lesHash, doc->currentPage);
        message = documentMessage(*doc, name);
    } else if (type == 2) {
        if (m_draftPageNum >= 100) {
            setArrow(m_nextPageBtn, false);
            return;
        }
        setArrows(true, true);
        ++m_draftPageNum;
        // From 99 the step lands on 100 and next is switched off. The check above has already
        // refused a step from 100, so the number cannot pass the limit here.
        if (m_draftPageNum == 100)
            setArrow(m_nextPageBtn, false);
        courseState().boardPage = m_draftPageNum;
        message = draftMessage(m_draftPageNum);
    } else {
        return;
    }
    // Runs after the record has its new page, because the box is filled from the record and not
    // from a parameter.
    ChangePageNum();
    pageTurnTail(message);
    // Clicks at the last page and clicks without a record have returned earlier, so they are not
    // counted as page turns.
    track("rcpn");
}

void CPaletteWidget::OnLastPageClicked()
{
    const int type = courseState().coursewareKind;
    QVariantMap message;
    if (type == 0) {
        if (!m_coursePanel)
            return;
        CourseWareYql& yql = m_coursePanel->currentYql;
        // Using <= also covers a stored page of 0, which must not be counted down to a negative
        // number.
        if (yql.currentPage <= 1) {
            setArrow(m_lastPageBtn, false);
            return;
        }
        setArrows(true, true);
        --yql.currentPage;
        // Stepping back from 2 of 5 reaches page 1, so previous is switched off while next stays
        // usable.
        if (yql.currentPage <= 1)
            setArrow(m_lastPageBtn, false);
        m_coursePanel->updateCourseCurrentPage(4, yql.stuCoursewareId, yql.currentPage);
        onSendYqlDoAnswer();
        message = yqlMessage();
    } else if (type == 1) {
        CourseWareForTeacher* doc = documentRecord();
        if (!doc)
            return;
        if (doc->currentPage <= 1) {
            setArrow(m_lastPageBtn, false);
            return;
        }
        setArrows(true, true);
        --doc->currentPage;
        if (doc->currentPage <= 1)
            setArrow(m_lastPageBtn, false);
        if (documentName(doc->docType).isEmpty())
            return;
        if (m_coursePanel)
            m_coursePanel->updateCourseCurrentPage(0, doc->lesHash, doc->currentPage);
        message = documentMessage(*doc, QStringLiteral("PPT"));
    } else if (type == 2) {
        if (m_draftPageNum <= 1) {
            setArrow(m_lastPageBtn, false);
            return;
        }
        setArrows(true, true);
        --m_draftPageNum;
        // Both copies of the board page move together, as in the forward turn.
        courseState().boardPage = m_draftPageNum;
        if (m_draftPageNum == 1)
            setArrow(m_lastPageBtn, false);
        message = draftMessage(m_draftPageNum);
    }
    if (type >= 0 && type <= 2)
        ChangePageNum();
    pageTurnTail(message);
    track("rcpp");
}

// Does nothing if the box has no integer validator. validator() returns a const pointer, hence the
// cast before changing the range. qMax turns a total of 0 into the range 1 to 1; a range of 1 to 0
// would accept no input. The validator limits what a user enters, not what setText() puts in the
// box.
void CPaletteWidget::setPageRange(int total)
{
    if (!m_pageEdit)
        return;
    // Typed or pasted text is held to the current course's pages.
    if (auto* validator = const_cast<QIntValidator*>(qobject_cast<const QIntValidator*>(m_pageEdit->validator())))
        validator->setRange(1, qMax(1, total));
}

void CPaletteWidget::ChangePageNum()
{
    // The box and the label are refreshed together, so neither is touched when one of them is
    // gone.
    if (!m_pageEdit || !m_pageCountLabel)
        return;
    const int type = courseState().coursewareKind;
    // The two looks differ only in background: transparent for the board, where the number is just
    // shown, and dark where it can be edited.
    auto editStyle = [](const char* background) {
        return QStringLiteral("QLineEdit{background:%1;border-radius:4px;border:none;color:rgb(215,215,215);"
                              YQ_UI_FONT_CSS "font-size:14px;font-weight:500;}")
            .arg(QLatin1String(background));
    };
    if (type == 2) {
        // The board's box takes no focus and is disabled, so a board page cannot be typed in.
        m_pageEdit->setFocusPolicy(Qt::NoFocus);
        m_pageEdit->setEnabled(false);
        m_pageEdit->setStyleSheet(editStyle("rgba(35,35,35,0)"));
        m_pageCountLabel->setText(QStringLiteral("/ %1").arg(100));
        setPageRange(100);
        m_pageEdit->setText(QString::number(m_draftPageNum));
        m_pageEdit->show();
        qDebug().noquote() << "in ChangePageNum, type is draft and  page info:" << m_draftPageNum;
        return;
    }
    int page = 0;
    int total = 0;
    if (type == 1) {
        CourseWareForTeacher* doc = documentRecord();
        if (!doc)
            return;
        // A negative count is corrected in the record itself, so later range checks see it too: -1
        // becomes 1 and shows as "/ 1". A count of 0 is left alone and shows as "/ 0".
        if (doc->pageCount < 0)
            doc->pageCount = 1;
        page = doc->currentPage;
        total = doc->pageCount;
        qDebug().noquote() << "in ChangePageNum, type is ppt and  page info:" << page << total;
    } else if (type == 0) {
        if (!m_coursePanel)
            return;
        CourseWareYql& yql = m_coursePanel->currentYql;
        if (yql.pageCount < 0)
            yql.pageCount = 1;
        page = yql.currentPage;
        total = yql.pageCount;
        qDebug().noquote() << "in ChangePageNum, type is yql and  page info:" << page << total;
    } else {
        return;
    }
    // Undoes the read-only state that the board branch may have left on the box.
    m_pageEdit->setFocusPolicy(Qt::ClickFocus);
    m_pageEdit->setEnabled(true);
    m_pageEdit->setStyleSheet(editStyle("rgb(35,35,35)"));
    m_pageCountLabel->setText(QStringLiteral("/ %1").arg(total));
    setPageRange(total);
    m_pageEdit->setText(QString::number(page));
    m_pageEdit->show();
}

// ---- opening and closing ----

void CPaletteWidget::OnCourseWareChange(int status, QString lesHash)
{
    CoursewareState& state = courseState();
    // Starts without an id; an empty lesHash below means that no document has been chosen yet.
    CourseWareForTeacher working;
    for (CourseWareForTeacher& doc : state.documentCoursewares) {
        // Document ids are matched here without regard to case.
        if (doc.lesHash.compare(lesHash, Qt::CaseInsensitive) != 0)
            continue;
        if (status == 0) {
            working = doc;
            doc.opened = true;
            // The opening time is what a later close uses to find the document to fall back to.
            doc.openedAtMs = QDateTime::currentMSecsSinceEpoch();
        } else if (status == 1) {
            doc.opened = false;
        }
    }
    if (status == 1) {
        // Picks the open document with the latest opening time. With times 1000, 3000 and 2000,
        // closing the second takes the first as a start and then replaces it with the third, since
        // 1000 is less than 2000. On equal times the earlier list entry stays.
        for (const CourseWareForTeacher& doc : qAsConst(state.documentCoursewares)) {
            if (doc.opened && (working.lesHash.isEmpty() || working.openedAtMs < doc.openedAtMs))
                working = doc;
        }
    }
    // The kind becomes 1 even if no document is left. It is set directly, not through
    // setYqlCourseType, so YqlCourseTypeChanged is not emitted and nothing is tracked; the message
    // and the room request are sent below instead.
    state.coursewareKind = 1;
    UpdateCSS4YqlBtns();
    // No document left to show: nothing names an empty id.
    if (working.lesHash.isEmpty()) {
        qDebug().noquote() << "palette OnCourseWareChange: no document to show, status:" << status;
        return;
    }
    const QString name = documentName(working.docType);
    if (name.isEmpty())
        return;
    QVariantMap message = documentMessage(working, name);
    message.insert(QStringLiteral("courseProgress"), lessonStage());
    // Set before the room request further down, because the room's requests read this id.
    state.currentCoursewareId = working.lesHash;
    if (m_coursePanel)
        m_coursePanel->GetCourseWareItemById(0, working.lesHash);
    state.coursewareKind = 1;
    emitCourseMessage(message);
    if (m_classroom)
        CSocketControl::instance()->whiteboardData(1);
    if (m_coursePanel)
        m_coursePanel->UpdatePageNum(working);
    ChangePageNum();
    // ChangePageNum has filled the box from documentRecord(), which for a tutor before or after
    // the lesson is a separate record. The page of the document just shown is therefore written
    // over it.
    if (m_pageEdit)
        m_pageEdit->setText(QString::number(working.currentPage));
}

void CPaletteWidget::OnYqlChange(int status, int stuCoursewareId)
{
    CoursewareState& state = courseState();
    const CourseWareYql* item = nullptr;
    CourseWareYql* found = nullptr;
    // The search stops at the first match; with an unknown id, found stays null and an open
    // request shows nothing.
    for (CourseWareYql& yql : state.yqlCoursewares) {
        if (yql.stuCoursewareId == stuCoursewareId) {
            found = &yql;
            break;
        }
    }
    if (status == 0 && found) {
        found->opened = true;
        item = found;
    } else if (status == 1) {
        if (found)
            found->opened = false;
        // The item just closed has lost its mark, so it cannot be chosen again. Own coursewares
        // are taken in list order, without comparing opening times.
        for (const CourseWareYql& yql : qAsConst(state.yqlCoursewares)) {
            if (yql.opened) {
                item = &yql;
                break;
            }
        }
    }
    // Also needed for the answer sent further down: onSendYqlDoAnswer returns at once unless the
    // kind is 0.
    state.coursewareKind = 0;
    UpdateCSS4YqlBtns();
    // No own courseware left to show: nothing names a missing item.
    if (!item) {
        qDebug().noquote() << "palette OnYqlChange: no own courseware to show, status:" << status;
        return;
    }
    // Copied because item points into the shared list; if a slot or a panel call below changed
    // that list, the pointer could dangle.
    const CourseWareYql shown = *item;
    QVariantMap message;
    // Built from the copy and not with yqlMessage(), because that reads the panel's current item,
    // which is only switched to this courseware further down.
    message.insert(QStringLiteral("data"), shown.jsonText);
    message.insert(QStringLiteral("id"), QString::number(shown.coursewareHfiveId));
    message.insert(QStringLiteral("name"), QStringLiteral("YQL"));
    message.insert(QStringLiteral("type"), QStringLiteral("yql"));
    message.insert(QStringLiteral("page"), shown.currentPage);
    message.insert(QStringLiteral("pageTotal"), shown.pageCount);
    const QString id = QString::number(shown.stuCoursewareId);
    // An answer still pending when another courseware takes over is sent before the id is
    // replaced. Showing the same courseware again leaves it pending.
    if (id != state.currentCoursewareId && state.yqlAnswerPending)
        onSendYqlDoAnswer();
    state.currentCoursewareId = id;
    if (m_coursePanel)
        m_coursePanel->setCurrentYqlItem(id);
    emitCourseMessage(message);
    if (m_classroom)
        CSocketControl::instance()->whiteboardData(0);
    ChangePageNum();
    if (m_pageEdit)
        m_pageEdit->setText(QString::number(shown.currentPage));
}

void CPaletteWidget::onSendYqlDoAnswer()
{
    CoursewareState& state = courseState();
    // Both conditions must hold, so calls with nothing to send, or while a document or the board
    // is current, have no effect and leave the pending mark as it is.
    if (state.coursewareKind != 0 || !state.yqlAnswerPending)
        return;
    // The screenshot is taken only while the question is still open; the answer itself is sent in
    // either case.
    if (state.yqlQuestionOpen)
        YavClientGlobal::interactSceneScreenshotForWeixin(3, state.yqlQuestionId);
    if (m_classroom)
        CSocketControl::instance()->sendYqlDoAnswer(state.yqlAnswerData);
    // Cleared outside the classroom too, so one answer is handled once however many page turns
    // follow.
    state.yqlAnswerPending = false;
}

// ---- the room's answers ----

void CPaletteWidget::onCurWhiteboardDataResponse(int type, int page)
{
    CYqYavCore* core = CYqYavCore::instance();
    CoursewareState& state = core->coursewareState;
    // The panel's item or the board page is set before the type is announced, because
    // OnYqlCourseTypeChanged takes its arrows, and for types 0 and 1 its message, from these
    // records.
    if (type == 0 && m_coursePanel)
        m_coursePanel->setCurrentYqlItem(state.currentCoursewareId);
    else if (type == 2)
        m_draftPageNum = page;
    else if (type == 1 && m_coursePanel)
        m_coursePanel->GetCourseWareItemById(0, state.currentCoursewareId);
    // With false, OnYqlCourseTypeChanged does not publish to the room; whether to publish is
    // decided at the end of this method.
    setYqlCourseType(type, false);
    ChangePageNum();
    // Sets the arrows again from the type and page just received; for type 2 it also stores the
    // page.
    OnUpdateDraftPageNum(type, page);
    const QString stage = lessonStage();
    // Before and after the lesson only the teacher may keep the courseware list's button. In the
    // other stages, and for the teacher, the self-study state is passed on to decide its look.
    if ((stage == YqLessonWords::preLesson() || stage == YqLessonWords::afterLesson()) && !core->isSelfTeacher()) {
        if (m_resourceBtn)
            m_resourceBtn->hide();
    } else {
        updateResourceBtnStatus(CStudyRoomManager::instance()->isSelfStudyRoomStart());
    }
    if (m_toolPanel)
        m_toolPanel->updateAnswerMachineButtonStatus();
    // An empty list alone is not enough: until the course resources have been received, it may
    // just not have arrived.
    if (core->isSelfTeacher() && state.yqlCoursewares.isEmpty() && state.courseResourceReceived && m_yqlBtn) {
        // isHidden() tells whether the button itself was hidden, even if its window is not on
        // screen. sigYqlEmpty is therefore not repeated on later answers while the button stays
        // hidden.
        if (!m_yqlBtn->isHidden())
            emit sigYqlEmpty();
        m_yqlBtn->hide();
        UpdateCSS4YqlBtns();
    }
    const bool ready = core->isSelfClassHolderReady();
    qDebug().noquote() << "on_currWhiteboardData_ack, class holder ready:" << boolText(ready);
    // Going on to publish takes a ready class holder, the teacher's own client, or a tutor's
    // client whose realmStage says that the lesson has not started. Others return here with the
    // pending mark still set, so a later answer can publish.
    if (!ready && !core->isSelfTeacher()
        && !(core->isSelfTutor() && core->courseInfo.realmStage == YqLessonWords::lessonNotStart()))
        return;
    if (state.publishWhiteboardPending) {
        if (m_classroom) {
            // The whiteboard data goes out before the page switch that refers to it.
            CSocketControl::instance()->whiteboardData(type);
            CSocketControl::instance()->whiteboardPageSwith(type);
        }
        // Cleared in either mode, so the request is carried out at most once.
        state.publishWhiteboardPending = false;
    }
}

void CPaletteWidget::onYqlPageNumUpdate(int pageCount)
{
    // Ignored while a document or the board is current. The count fills the page parameter, but
    // for type 0 that is not read; the call serves to set the panel's item again and refresh the
    // box and arrows.
    if (courseState().coursewareKind == 0)
        onCurWhiteboardDataResponse(0, pageCount);
}

void CPaletteWidget::OnUpdateDraftPageNum(int type, int page)
{
    // Only the board takes its page from the parameter. The other two types use their stored page
    // and just have their arrows refreshed.
    if (type == 2) {
        m_draftPageNum = page;
        setArrows(page != 1, page != 100);
    } else if (type == 0) {
        courseState().coursewareKind = 0;
        if (m_coursePanel) {
            const CourseWareYql& yql = m_coursePanel->currentYql;
            setArrows(yql.currentPage > 1, yql.currentPage < yql.pageCount);
        }
    } else if (type == 1) {
        const CourseWareForTeacher* doc = documentRecord();
        if (!doc)
            return;
        // A stored page outside the document leaves the arrows as they are; the comparisons below
        // with the first and last page rely on a page within range.
        if (doc->currentPage < 1 || doc->currentPage > doc->pageCount) {
            qDebug().noquote() << "PaletteWidget onCoursePageChanged, courware page num invalid, page:" << doc->currentPage;
            return;
        }
        setArrows(doc->currentPage != 1, doc->currentPage != doc->pageCount);
    }
}

void CPaletteWidget::gotoViewYQLAnswer()
{
    // Comes first because currCourseNum() and onCoursePageChanged() below both go by the current
    // course kind.
    setYqlCourseType(0, true);
    if (m_yqlBtn && m_yqlBtn->isCheckable() && !m_yqlBtn->isChecked()) {
        // setChecked() would emit toggled() and could run the button's handlers although the type
        // is already set. The earlier blocking state is put back afterwards, not simply switched
        // off.
        const bool blocked = m_yqlBtn->blockSignals(true);
        m_yqlBtn->setChecked(true);
        m_yqlBtn->blockSignals(blocked);
    }
    const int page = currCourseNum();
    if (m_pageEdit) {
        const bool blocked = m_pageEdit->blockSignals(true);
        // Blocked so that filling the box is not taken for a change made by the user.
        m_pageEdit->setText(QString::number(page));
        m_pageEdit->blockSignals(blocked);
    }
    // Goes to the page that is already current. This still sends a pending answer and the page
    // message again, provided that the page is within range.
    onCoursePageChanged(page);
}

// ---- course-type buttons and the courseware list ----

void CPaletteWidget::onResourceBtnClicked()
{
    if (m_coursePanel && m_resourceBtn)
        m_coursePanel->OnPanelShow(m_resourceBtn, m_parent, true, nullptr);
}

void CPaletteWidget::onPptBtnClicked()
{
    CYqYavCore* core = CYqYavCore::instance();
    CoursewareState& state = core->coursewareState;
    // Clicking the button of the current type does nothing, so no message or tracking event is
    // repeated.
    if (state.coursewareKind == 1)
        return;
    QString id;
    const QString stage = lessonStage();
    // The document is looked for in a fixed order: the tutor's document for the stage, the panel's
    // current document, then the first in the list. In the two tutor stages an empty id ends the
    // click and the old course stays.
    if (core->isSelfTutor() && stage == YqLessonWords::preLesson()) {
        id = state.beforeLessonDocument.lesHash;
        if (id.isEmpty())
            return;
    } else if (core->isSelfTutor() && stage == YqLessonWords::afterLesson()) {
        id = state.afterLessonDocument.lesHash;
        if (id.isEmpty())
            return;
    } else if (m_coursePanel && !m_coursePanel->currentDocument.lesHash.isEmpty()) {
        id = m_coursePanel->currentDocument.lesHash;
    } else if (!state.documentCoursewares.isEmpty()) {
        // With no current document in the panel, the first one is marked as opened and passed to
        // the panel, before the type change below reads the panel's record.
        CourseWareForTeacher& first = state.documentCoursewares.first();
        first.opened = true;
        id = first.lesHash;
        if (m_coursePanel)
            m_coursePanel->GetCourseWareItemById(0, id);
    }
    state.currentCoursewareId = id;
    setYqlCourseType(1, true);
}

void CPaletteWidget::onDraftBtnClicked()
{
    CoursewareState& state = courseState();
    if (state.coursewareKind == 2)
        return;
    qDebug().noquote() << "enter draft course btn clicked";
    // The same id that draftMessage sends for the board, stored before the type change that
    // publishes it.
    state.currentCoursewareId = QStringLiteral("draftboard");
    setYqlCourseType(2, true);
}

void CPaletteWidget::onYqlBtnClicked()
{
    CoursewareState& state = courseState();
    if (state.coursewareKind == 0)
        return;
    qDebug().noquote() << "enter yql course btn clicked";
    if (hasCurrentYql()) {
        // hasCurrentYql() is true only when the panel exists, so it can be used here without
        // another test.
        state.currentCoursewareId = QString::number(m_coursePanel->currentYql.stuCoursewareId);
    } else if (!state.yqlCoursewares.isEmpty()) {
        const QString id = QString::number(state.yqlCoursewares.first().stuCoursewareId);
        state.currentCoursewareId = id;
        // The panel gets the item before setYqlCourseType, because the course message is built
        // from the panel's current one.
        if (m_coursePanel)
            m_coursePanel->setCurrentYqlItem(id);
    }
    // Without any own courseware the id is left as it is rather than naming no item.
    setYqlCourseType(0, true);
}

void CPaletteWidget::onCourseEventChanged(int kind, const QString&)
{
    CoursewareState& state = courseState();
    if (!m_coursePanel)
        return;
    // Kinds 0 and 1 are documents, 4 is an own courseware, and 2 and 3 are media. The panel's
    // current item is read, so the panel must have switched to it before reporting the event.
    if (kind == 0 || kind == 1) {
        const QString id = m_coursePanel->currentDocument.lesHash;
        // Unlike in OnCourseWareChange, the id must match exactly, and no opening time is
        // recorded.
        for (CourseWareForTeacher& doc : state.documentCoursewares)
            if (doc.lesHash == id)
                doc.opened = true;
        // The picked document is the current course: the room's page requests and the tabs read it.
        if (!id.isEmpty())
            state.currentCoursewareId = id;
        setYqlCourseType(1, true);
        // Refreshes the box after the kind is set, since the kind decides which record it shows.
        ChangePageNum();
        emit sigCoursewareInfoChanged(kind, QVariant(id));
    } else if (kind == 4) {
        const int id = m_coursePanel->currentYql.stuCoursewareId;
        for (CourseWareYql& yql : state.yqlCoursewares) {
            if (yql.stuCoursewareId != id)
                continue;
            // Checked before the id is replaced below, because the comparison needs the id of the
            // courseware being left.
            if (QString::number(id) != state.currentCoursewareId && state.yqlAnswerPending)
                onSendYqlDoAnswer();
            state.currentCoursewareId = QString::number(id);
            yql.opened = true;
        }
        setYqlCourseType(0, true);
        ChangePageNum();
        emit sigCoursewareInfoChanged(4, QVariant(id));
    } else if (kind == 2 || kind == 3) {
        const CourseWareVideo& media = m_coursePanel->currentMedia;
        // Empty text means that no media item is there to play, so no signal goes out.
        if (media.jsonText.isEmpty())
            return;
        MediaInfo info;
        info.mediaId = QString::number(media.id);
        info.mediaUrl = media.videoFile;
        info.mediaName = media.fileName;
        info.fullScreen = false;
        // The item is handed over paused and not in full screen; starting it is left to the
        // receiver.
        info.paused = true;
        emit sigMediaPlay(info);
    } else {
        // Other kinds are passed on with an invalid QVariant, so receivers have only the kind to
        // go by.
        emit sigCoursewareInfoChanged(kind, QVariant());
    }
}
