/*
 * Turns the three courseware lists held by the core into a scrollable column of headers and rows.
 * OnPanelShow compares a text signature of the lists with the one taken at the last build, and
 * setupUI replaces the whole content when they differ. A row keeps only its name, id, kind and
 * converting flag, so a click looks the full record up in the lists again, stores it as a current
 * record and then emits CourseEventChanged. Between rebuilds, media status changes are applied to
 * the existing rows.
 */
#include "CCoursePanel.h"

#include "CYqYavCore.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"
#include "YqTrackAgent.h"

#include <QFontMetrics>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {
// Returns a reference, so the page setters below change the core's own records through it.
CoursewareState& lists() { return CYqYavCore::instance()->coursewareState; }

QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A full name ends at x = 215 inside the 235 px row. While converting it ends at 175, clear of the
// tag that starts at 181.
constexpr int kNameLeft = 50;
constexpr int kNameWidth = 165;
constexpr int kConvertingNameWidth = 125;
}

QString GetElidedText(QFont font, QString text, int width)
{
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(text) < width)
        return text;
    return metrics.elidedText(text, Qt::ElideRight, width);
}

CAvConvertPanel::CAvConvertPanel(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

// The tag's left edge slants from x = 0 at the top to x = 7 at the bottom, so the text area starts
// at 8. The shape is drawn for the 50 x 20 size that CCourseItem::setupUI gives the tag.
void CAvConvertPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(50, 0);
    path.lineTo(50, 20);
    path.lineTo(7, 20);
    path.closeSubpath();
    painter.fillPath(path, QColor(2, 145, 255));
    YavClientGlobal::initIconFont();
    QFont font = YavClientGlobal::getIconFont(12);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(8, 0, width() - 8, height()), Qt::AlignCenter, QStringLiteral("转码中"));
}

// The children let the mouse through, so the whole row acts as one button and the panel needs only
// the row's clicked signal. They get their places and styles in setupUI, not here.
CCourseItem::CCourseItem(QWidget* parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_icon = new QPushButton(this);
    m_icon->setFocusPolicy(Qt::NoFocus);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nameArea = new QLabel(this);
    m_nameArea->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_convertTag = new CAvConvertPanel(this);
    m_convertTag->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString CCourseItem::iconPath(int courseType)
{
    switch (courseType) {
    case 0: return QStringLiteral(":res/images/uifeatrue/ppt.png");
    case 1: return QStringLiteral(":res/images/uifeatrue/pdf.png");
    case 2: return QStringLiteral(":res/images/uifeatrue/mp3.png");
    case 3: return QStringLiteral(":res/images/uifeatrue/mp4.png");
    case 4: return QStringLiteral(":res/images/uifeatrue/yql.png");
    default: return QStringLiteral(":res/images/uifeatrue/unknow.png");
    }
}

// May run repeatedly. It reads the kind and the converting flag, so both must be set first;
// changing the kind alone does not refresh the icon until this runs again.
void CCourseItem::setupUI()
{
    resize(CCoursePanel::kWidth, CCoursePanel::kRowHeight);
    setObjectName(QStringLiteral("CCourseItem"));
    setStyleSheet(QStringLiteral("QPushButton#CCourseItem{background-color:rgb(40,40,40);border:none;color:rgb(209,209,209);}"
                                 "QPushButton#CCourseItem:hover{background-color:rgb(55,55,55);}"));
    m_icon->setGeometry(20, 10, 20, 20);
    m_icon->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;}"));
    m_icon->setIcon(QIcon(iconPath(m_courseType)));
    m_icon->setIconSize(QSize(20, 20));
    m_nameArea->setGeometry(kNameLeft, 10, m_converting ? kConvertingNameWidth : kNameWidth, 20);
    m_nameArea->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;" YQ_UI_FONT_CSS "font-size:14px;color:rgba(180,185,197,255);}"));
    m_convertTag->setGeometry(181, 10, 50, 20);
    m_convertTag->setVisible(m_converting);
    update();
}

void CCourseItem::setConvertPanelFlag(bool converting)
{
    m_converting = converting;
    setupUI();
}

// The name is painted here and not by the label, whose text is never set: m_nameArea only supplies
// the available width and the font for measuring.
void CCourseItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);

    // The label's font comes from its style sheet. Without polishing, the font read below could
    // still be the default one and the name would be measured wrongly.
    m_nameArea->ensurePolished();
    const int areaWidth = m_nameArea->width();
    QString shown = m_name;
    if (QFontMetrics(m_nameArea->font()).horizontalAdvance(m_name) > areaWidth)
        shown = GetElidedText(m_nameArea->font(), m_name, areaWidth);
    // Measuring uses the label's font and drawing uses this one. Keep family and pixel size the
    // same in both, or an elided name may no longer fit its area.
    QFont font(QStringLiteral(YQ_UI_FONT_FAMILY));
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(209, 209, 209));
    painter.drawText(QRect(kNameLeft, 0, areaWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

// Only the window and an empty layout are made here; the rows wait for the first show. As a
// Qt::Popup the window closes by itself when the user clicks outside it.
CCoursePanel::CCoursePanel(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_panelLayout = new QVBoxLayout(this);
    m_panelLayout->setContentsMargins(0, 0, 0, 0);
    m_panelLayout->setSpacing(0);
}

// Looks at the ending only, in either case: "Notes.PPTX" gives 0. Kind 5 still gets a row, but
// onDocumentClicked then sends an empty JSON object.
int CCoursePanel::documentKind(const QString& name)
{
    if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return 1;
    if (name.endsWith(QLatin1String(".ppt"), Qt::CaseInsensitive) || name.endsWith(QLatin1String(".pptx"), Qt::CaseInsensitive))
        return 0;
    return 5;
}

int CCoursePanel::mediaKind(const QString& name)
{
    if (name.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive))
        return 3;
    if (name.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive))
        return 2;
    return 5;
}

// Holds what the rows depend on: ids, names and media status. A media file 7 that goes from status
// 2 to 3 changes its part from "m7:2:..." to "m7:3:...", which forces a rebuild. Page numbers are
// left out, so turning pages does not. Names are filled in last or in the same arg call, so a "%1"
// inside a name is not replaced.
QString CCoursePanel::listsSignature() const
{
    QStringList parts;
    for (const CourseWareYql& yql : lists().yqlCoursewares)
        parts << QStringLiteral("y%1:%2").arg(yql.stuCoursewareId).arg(yql.name);
    for (const CourseWareForTeacher& doc : lists().documentCoursewares)
        parts << QStringLiteral("d%1:%2").arg(doc.lesHash, doc.name);
    for (const CourseWareVideo& media : lists().videoCoursewares)
        parts << QStringLiteral("m%1:%2:%3").arg(media.id).arg(media.status).arg(media.fileName);
    return parts.join(QChar('\n'));
}

void CCoursePanel::OnPanelShow(QWidget* button, QWidget*, bool show, QWidget* filter)
{
    if (!show) {
        if (filter && button)
            button->removeEventFilter(filter);
        hide();
        return;
    }
    // Rebuilt while empty and whenever the core's lists changed since the rows were built.
    if (m_courseWareNum == 0 || listsSignature() != m_builtFrom)
        setupUI();
    if (button) {
        // Must follow setupUI, which sets the height used here. With the button's top at y = 800
        // and two rows under one header, the height is 2 * 40 + 33 = 113 and the panel's top lands
        // at 677.
        const QPoint topLeft = button->mapToGlobal(QPoint(0, 0));
        move(topLeft.x(), topLeft.y() - height() - 10);
    }
    QWidget::show();
}

// Deleting a layout item does not delete its widget. The headers and rows are children of the
// centre widget and go when takeWidget hands that over for deletion, together with the layout
// installed on it; hence the layout pointer is reset afterwards. On the first build there is
// nothing to remove and both blocks are skipped.
void CCoursePanel::clearContent()
{
    if (m_contentLayout) {
        while (QLayoutItem* item = m_contentLayout->takeAt(0))
            delete item;
    }
    if (m_scrollArea) {
        m_panelLayout->removeWidget(m_scrollArea);
        delete m_scrollArea->takeWidget();
        delete m_scrollArea;
    }
    m_contentLayout = nullptr;
    m_items.clear();
}

// Relies on setupUI having created the centre widget and the layout, and having sized the panel,
// since the header takes its width from the panel.
QLabel* CCoursePanel::addHeader(const QString& text)
{
    auto* header = new QLabel(text, m_centerWidget);
    header->setObjectName(QStringLiteral("headerItem"));
    header->setTextFormat(Qt::PlainText);
    header->setFixedSize(width(), kHeaderHeight);
    header->setStyleSheet(QStringLiteral("QLabel#headerItem{font-size:12px;color:rgba(255,255,255,0.4);margin-left:20px;}"));
    m_contentLayout->addWidget(header);
    return header;
}

CCourseItem* CCoursePanel::addRow(const QString& name, const QString& id, int kind, bool converting)
{
    auto* item = new CCourseItem(m_centerWidget);
    item->setName(name);
    item->setItemId(id);
    item->setCourseType(kind);
    // Comes after the kind is set, because this call runs the row's setupUI, which picks the icon
    // from the kind.
    item->setConvertPanelFlag(converting);
    item->setFixedSize(width(), kRowHeight);
    m_contentLayout->addWidget(item);
    m_items.append(item);
    return item;
}

// Builds everything anew. The order matters: the old content goes first, the count is taken before
// the size that depends on it, and the centre widget exists before changePanelSize, which also
// sizes it. The signature is stored here so that the next show can tell whether the lists have
// moved on.
void CCoursePanel::setupUI()
{
    clearContent();
    m_builtFrom = listsSignature();
    setObjectName(QStringLiteral("CoursePanel"));
    setStyleSheet(QStringLiteral("QWidget#CoursePanel{background-color:rgb(40,40,40);border-radius:4px;}"));

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setContextMenuPolicy(Qt::NoContextMenu);
    m_scrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    // The theme's translucent handle colour; the dark themes' one before a theme is read.
    QString handle = CYqYavCore::instance()->appConfig.appTheme.textColor3;
    if (handle.isEmpty())
        handle = QStringLiteral("rgba(255, 255, 255, 0.2)");
    m_scrollArea->setStyleSheet(QStringLiteral(
        "QScrollArea{background:transparent;border:none;}"
        "QScrollBar:vertical{width:5px;background:transparent;margin:0px;}"
        "QScrollBar::handle:vertical{width:5px;min-height:50px;max-height:50px;border-radius:2px;background:%1;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}").arg(handle));

    m_contentLayout = new QVBoxLayout;
    // Once installed, the layout sets the centre widget's minimum and maximum size from its rows.
    // The content can thus be taller than the capped panel, and the scroll area scrolls it.
    m_contentLayout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    updateCourseWareNum();
    m_centerWidget = new QWidget;
    m_centerWidget->setObjectName(QStringLiteral("centerWidget"));
    m_centerWidget->setStyleSheet(QStringLiteral("QWidget#centerWidget{background-color:rgb(40,40,40);border-radius:4px;}"));

    // With nothing to list, the panel keeps its former size and an empty area. OnPanelShow
    // rebuilds on each show for as long as the count is 0.
    if (m_courseWareNum > 0) {
        changePanelSize();
        m_contentLayout->setContentsMargins(0, 0, 0, 0);
        m_contentLayout->setSpacing(0);
        const CoursewareState& state = lists();
        if (!state.yqlCoursewares.isEmpty()) {
            addHeader(QStringLiteral("YQL课件"));
            for (const CourseWareYql& yql : state.yqlCoursewares) {
                CCourseItem* row = addRow(yql.name, QString::number(yql.stuCoursewareId), 4, false);
                // The row is both the sender and the captured pointer, so the connection ends with
                // the row and the lambda cannot run with a deleted one.
                connect(row, &QPushButton::clicked, this, [this, row] { onYqlClicked(row); });
            }
        }
        if (!state.documentCoursewares.isEmpty()) {
            addHeader(QStringLiteral("PPT&PDF文件"));
            for (const CourseWareForTeacher& doc : state.documentCoursewares) {
                CCourseItem* row = addRow(doc.name, doc.lesHash, documentKind(doc.name), false);
                connect(row, &QPushButton::clicked, this, [this, row] { onDocumentClicked(row); });
            }
        }
        if (!state.videoCoursewares.isEmpty()) {
            addHeader(QStringLiteral("音视频文件"));
            for (const CourseWareVideo& media : state.videoCoursewares) {
                // The same test as in updateCourseWareNum. The two must agree, or the panel's
                // height no longer matches its rows.
                if (media.status == -1)
                    continue;
                CCourseItem* row = addRow(media.fileName, QString::number(media.id), mediaKind(media.fileName), media.status == 2);
                connect(row, &QPushButton::clicked, this, [this, row] { onMediaClicked(row); });
            }
        }
        // No spacing after the last row: rows and headers fill the panel's height exactly, so a
        // list that fits does not scroll.
        m_contentLayout->addStretch();
    }
    // The layout has to be on the widget before setWidget; added later, the content would stay
    // invisible in the scroll area.
    m_centerWidget->setLayout(m_contentLayout);
    m_scrollArea->setWidget(m_centerWidget);
    m_panelLayout->addWidget(m_scrollArea);
    update();
}

// Leaves out media with status -1, which get no row. One own courseware, two documents and three
// media files, one of them at -1, give 1 + 2 + 2 = 5.
void CCoursePanel::updateCourseWareNum()
{
    const CoursewareState& state = lists();
    int media = 0;
    for (const CourseWareVideo& video : state.videoCoursewares)
        media += video.status != -1 ? 1 : 0;
    m_courseWareNum = state.documentCoursewares.size() + state.yqlCoursewares.size() + media;
}

// Works from m_courseWareNum, so updateCourseWareNum must run first. Five rows under two headers
// give 5 * 40 + 2 * 33 = 266; eight rows under one header give 353, capped at 345. The media
// header counts even if every file in that list has status -1, because setupUI adds it then too.
void CCoursePanel::changePanelSize()
{
    const CoursewareState& state = lists();
    int height = m_courseWareNum * kRowHeight;
    for (bool filled : {!state.yqlCoursewares.isEmpty(), !state.documentCoursewares.isEmpty(), !state.videoCoursewares.isEmpty()})
        height += filled ? kHeaderHeight : 0;
    height = qMin(height, kMaxHeight);
    resize(kWidth, height);
    if (m_centerWidget) {
        m_centerWidget->setMinimumSize(kWidth, height);
        m_centerWidget->setMaximumSize(kWidth, height);
    }
}

// Kinds above 1 are not documents and leave currentDocument untouched; so does an id that matches
// no entry.
void CCoursePanel::GetCourseWareItemById(int kind, QString id)
{
    if (kind > 1)
        return;
    for (const CourseWareForTeacher& doc : lists().documentCoursewares) {
        if (doc.lesHash == id) {
            currentDocument = doc;
            return;
        }
    }
}

void CCoursePanel::GetCourseWareAVItemById(int kind, QString id)
{
    if (kind < 2 || kind > 4)
        return;
    bool ok = false;
    const int number = id.toInt(&ok);
    // A text that is no number converts to 0; without this test it could match a media file whose
    // id is 0.
    if (!ok)
        return;
    for (const CourseWareVideo& media : lists().videoCoursewares) {
        if (media.id == number) {
            currentMedia = media;
            return;
        }
    }
}

void CCoursePanel::setCurrentYqlItem(QString id)
{
    for (const CourseWareYql& yql : lists().yqlCoursewares) {
        if (QString::number(yql.stuCoursewareId) != id)
            continue;
        // The opened flag is kept from the panel's own record and not taken from the list entry,
        // so it survives the assignment.
        const bool opened = currentYql.opened;
        currentYql = yql;
        currentYql.opened = opened;
    }
}

// Carries only the page number back, into the first document with the same lesHash; the passed
// record is just read. The next click on that row then reports this page, as it reads the list
// afresh.
void CCoursePanel::UpdatePageNum(CourseWareForTeacher& record)
{
    if (record.docType > 4 || lists().documentCoursewares.isEmpty())
        return;
    for (CourseWareForTeacher& doc : lists().documentCoursewares) {
        if (doc.lesHash == record.lesHash) {
            doc.currentPage = record.currentPage;
            return;
        }
    }
}

// Own coursewares are matched by their number written as text, documents by lesHash. Other kinds
// fall through without a change.
void CCoursePanel::updateCourseCurrentPage(int kind, const QString& id, int page)
{
    if (kind == 4) {
        for (CourseWareYql& yql : lists().yqlCoursewares)
            if (QString::number(yql.stuCoursewareId) == id)
                yql.currentPage = page;
    } else if (kind == 0 || kind == 1) {
        for (CourseWareForTeacher& doc : lists().documentCoursewares)
            if (doc.lesHash == id)
                doc.currentPage = page;
    }
}

void CCoursePanel::updateCourseCurrentPage(int kind, int id, int page)
{
    updateCourseCurrentPage(kind, QString::number(id), page);
}

void CCoursePanel::onCourseVideoStatusChanged()
{
    for (const CourseWareVideo& media : lists().videoCoursewares) {
        for (const QPointer<CCourseItem>& row : qAsConst(m_items)) {
            bool ok = false;
            // toInt sets ok before the last operand reads it. A row id that is not a number is
            // skipped even when the media id is 0, the value a failed conversion returns.
            if (!row || row->itemId().toInt(&ok) != media.id || !ok)
                continue;
            // A file at -1 loses its row at once, and the panel is counted and sized again. At 3
            // the tag goes and the name gets its full 165 px back. Other values change nothing
            // here. m_builtFrom stays as it was, so the next show sees the new status and
            // rebuilds.
            if (media.status == -1) {
                row->hide();
                updateCourseWareNum();
                changePanelSize();
            } else if (media.status == 3) {
                row->setConvertPanelFlag(false);
            }
            break;
        }
    }
}

// The signal carries just the kind, so currentYql is set before it is emitted and is up to date
// when directly connected slots run.
void CCoursePanel::onYqlClicked(CCourseItem* item)
{
    setCurrentYqlItem(item->itemId());
    emit CourseEventChanged(4, QString());
    hide();
}

// Kinds 0 and 1 send the same fixed name and type in the JSON; the first signal argument tells
// them apart. For any other kind the message stays "{}" and the tracked id is empty. The tracked
// type is the kind behind a prefix, "json_int|1" for a PDF.
void CCoursePanel::onDocumentClicked(CCourseItem* item)
{
    const int kind = item->courseType();
    QString message = QStringLiteral("{}");
    QString id;
    if (kind == 0 || kind == 1) {
        GetCourseWareItemById(kind, item->itemId());
        QJsonObject object;
        object.insert(QStringLiteral("data"), currentDocument.jsonText);
        object.insert(QStringLiteral("id"), currentDocument.lesHash);
        object.insert(QStringLiteral("name"), QStringLiteral("PPT"));
        object.insert(QStringLiteral("type"), QStringLiteral("pdf"));
        object.insert(QStringLiteral("page"), currentDocument.currentPage);
        object.insert(QStringLiteral("pageTotal"), currentDocument.pageCount);
        message = compact(object);
        id = currentDocument.lesHash;
    }
    emit CourseEventChanged(kind, message);
    QMap<QString, QString> params;
    params.insert(QStringLiteral("type"), QStringLiteral("json_int|%1").arg(kind));
    params.insert(QStringLiteral("id"), id);
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("xw_ls_zyk"), params, QStringLiteral("0090"));
    hide();
}

void CCoursePanel::onMediaClicked(CCourseItem* item)
{
    // A file still converting does nothing on a click, and the panel stays open.
    if (item->isConverting())
        return;
    const int kind = item->courseType();
    QString message = QStringLiteral("{}");
    if (kind == 2 || kind == 3) {
        GetCourseWareAVItemById(kind, item->itemId());
        QJsonObject object;
        object.insert(QStringLiteral("type"), kind == 2 ? QStringLiteral("mp3") : QStringLiteral("mp4"));
        object.insert(QStringLiteral("data"), currentMedia.jsonText);
        message = compact(object);
    }
    emit CourseEventChanged(kind, message);
    hide();
}

// A QWidget subclass does not paint its style sheet background by itself; drawing PE_Widget is
// what makes the #CoursePanel rule from setupUI visible.
void CCoursePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// The mask is made for one size only, so it is rebuilt on each resize. It cuts the window,
// children included, to corners of radius 4; a stale mask would clip a panel that has grown.
void CCoursePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width(), height()), 4, 4);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}
