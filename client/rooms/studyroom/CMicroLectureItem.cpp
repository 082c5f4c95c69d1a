/*
 * Shows one lecture as a tile: cover, state flag, duration, tick box and title. setMicroLecture
 * stores the lecture and refreshes the tile at once, while the cover arrives later through the
 * network manager and onLoadCoverImage. Whether the tile is ticked is read from the microLectures
 * list of CYqYavCore. The tile doesn't change that list; it only reports the user's wish through
 * sigItemChecked.
 */
#include "CMicroLectureItem.h"

#include "CPixmapLabel.h"
#include "CYqYavCore.h"
#include "GroupRoomUi.h"
#include "IconGlyph.h"
#include "Utility.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Covers larger than this are not pictures a tile needs.
constexpr qint64 kMaxCoverBytes = 8 * 1024 * 1024;
// Counts time without any bytes arriving, not the whole download.
constexpr int kCoverTimeoutMs = 20000;

// A missing member, a number sent as text such as "12" and a fraction such as 1.5 all give the
// fallback.
int intMember(const QJsonObject& object, const char* key, int fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? value.toInt(fallback) : fallback;
}

// Strict about the type: a 1 or a "true" in quotes gives the fallback.
bool boolMember(const QJsonObject& object, const char* key, bool fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isBool() ? value.toBool() : fallback;
}

// A missing member or one that isn't a string gives an empty text.
QString textMember(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

// Qt doesn't re-evaluate property selectors such as [checked="true"] when the property changes;
// polishing again makes the new value show.
void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

// Matches widgets by the object names given in setupUI, and their state by the "flag" and
// "checked" properties, so a name or value must be changed in both places. A flag other than 1 or
// 2 draws no picture.
const char* const kItemStyle = R"(
#coverPanel { min-width: 165px; max-width: 165px; min-height: 93px; max-height: 93px; }
#showLabel { min-width: 165px; max-width: 165px; min-height: 30px; max-height: 30px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(0,0,0,0), stop:1 rgba(0,0,0,0.4)); }
#iconLabel { min-width: 9px; max-width: 9px; min-height: 10px; max-height: 10px; color: rgba(255,255,255,0.8); background: transparent; }
#durationLabel { min-width: 50px; min-height: 20px; max-height: 20px; )" YQ_UI_FONT_CSS R"(font-size: 12px;
  color: rgba(255,255,255,0.8); background: transparent; }
#flagLabel { min-width: 45px; max-width: 45px; min-height: 45px; max-height: 45px; background: transparent; }
#flagLabel[flag="1"] { image: url(:/res/images/studyroom/content_delete.png); }
#flagLabel[flag="2"] { image: url(:/res/images/studyroom/content_invalid.png); }
#selectCheckBox { background: transparent; }
#selectCheckBox::indicator { width: 14px; height: 14px; }
#selectCheckBox::indicator:unchecked { image: url(:/res/images/grouproom/checkbox_uncheck.png); }
#selectCheckBox::indicator:checked { image: url(:/res/images/grouproom/checkbox_check.png); }
#titleLabel { )" YQ_UI_FONT_CSS R"(font-size: 13px; line-height: 18px; color: rgba(255,255,255,0.5); background: transparent; }
#titleLabel[checked="true"] { color: white; }
)";
} // namespace

// The fallbacks differ on purpose of the checks that follow: without "joinDelete" the lecture can
// still be selected, without "joinStatus" it can't.
MicroLecture microLectureFromJson(const QJsonObject& object)
{
    MicroLecture lecture;
    lecture.joinCourseId = intMember(object, "joinCourseId", 0);
    lecture.joinCourseTitle = textMember(object, "joinCourseTitle");
    lecture.joinVideoUrl = textMember(object, "joinVideoUrl");
    lecture.joinVideoDuration = intMember(object, "joinVideoDuration", 0);
    lecture.joinVideoImage = textMember(object, "joinVideoImage");
    lecture.joinDelete = boolMember(object, "joinDelete", true);
    lecture.joinStatus = boolMember(object, "joinStatus", false);
    return lecture;
}

// Here joinDelete has to be true for a usable lecture; the tile shows its delete picture when it
// is false.
bool isSelectableMicroLecture(const MicroLecture& lecture)
{
    return lecture.joinCourseId != 0 && !lecture.joinVideoUrl.isEmpty() && lecture.joinDelete && lecture.joinStatus;
}

CMicroLectureItem::CMicroLectureItem(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint)
    , m_network(new QNetworkAccessManager(this))
{
    setFixedSize(165, 134);
    setupUI();
    connect(m_network, &QNetworkAccessManager::finished, this, &CMicroLectureItem::onLoadCoverImage);
    // Uses clicked, which setChecked doesn't raise, so only the user's own clicks are reported and
    // ticking from code isn't.
    connect(m_checkBox, &QCheckBox::clicked, this, [this](bool checked) {
        updateTitleStyle(checked);
        emit sigItemChecked(m_lecture, checked);
    });
}

void CMicroLectureItem::setupUI()
{
    YavClientGlobal::initIconFont();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_cover = new CPixmapLabel(this);
    m_cover->setObjectName(QStringLiteral("coverPanel"));
    m_cover->setScaledContents(true);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("titleLabel"));
    // Plain text shows a title containing markup as it was typed.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFixedSize(160, 40);
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_title->setProperty("checked", false);
    QFont titleFont(QStringLiteral(YQ_UI_FONT_FAMILY));
    titleFont.setPixelSize(13);
    m_title->setFont(titleFont);
    column->addWidget(m_cover);
    column->addWidget(m_title);

    auto* onCover = new QVBoxLayout(m_cover);
    onCover->setContentsMargins(0, 0, 0, 0);
    onCover->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addStretch();
    m_flag = new QLabel(m_cover);
    m_flag->setObjectName(QStringLiteral("flagLabel"));
    m_flag->setProperty("flag", QStringLiteral("0"));
    top->addWidget(m_flag);
    onCover->addLayout(top);
    onCover->addStretch();
    auto* bar = new QLabel(m_cover);
    bar->setObjectName(QStringLiteral("showLabel"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(5, 5, 5, 5);
    barLayout->setSpacing(4);
    m_icon = new QLabel(bar);
    m_icon->setObjectName(QStringLiteral("iconLabel"));
    IconGlyph::apply(m_icon, 10);
    m_icon->setText(QChar(0xE71C));
    m_duration = new QLabel(bar);
    m_duration->setObjectName(QStringLiteral("durationLabel"));
    m_duration->setTextFormat(Qt::PlainText);
    m_checkBox = new QCheckBox(bar);
    m_checkBox->setObjectName(QStringLiteral("selectCheckBox"));
    m_checkBox->setFocusPolicy(Qt::NoFocus);
    m_checkBox->setCursor(Qt::PointingHandCursor);
    barLayout->addWidget(m_icon);
    barLayout->addWidget(m_duration);
    barLayout->addStretch();
    barLayout->addWidget(m_checkBox);
    onCover->addWidget(bar);
    // Set after the object names and first property values are in place, so the selectors match
    // from the start.
    setStyleSheet(QLatin1String(kItemStyle));
    showCover(QPixmap(QStringLiteral(":/res/images/studyroom/default_cover.png")));
}

void CMicroLectureItem::showCover(const QPixmap& pixmap)
{
    // Keeps the cover's signals from going out while the picture is set, then restores the earlier
    // blocking state rather than simply switching it off.
    const bool blocked = m_cover->blockSignals(true);
    m_cover->setShowPixmap(pixmap);
    m_cover->blockSignals(blocked);
}

void CMicroLectureItem::setMicroLecture(const MicroLecture& lecture)
{
    m_lecture = lecture;
    upateMicroLectureInfo();
}

void CMicroLectureItem::upateMicroLectureInfo()
{
    const MicroLecture& m = m_lecture;
    // Clears the previous lecture's picture first. This one also stays when the address is
    // refused, the download fails or the data isn't a picture.
    showCover(QPixmap(QStringLiteral(":/res/images/studyroom/default_cover.png")));
    if (m.joinVideoImage.isEmpty())
        showCover(QPixmap(QStringLiteral(":/res/images/studyroom/no_cover.png")));
    else
        loadCoverImage(m.joinVideoImage);

    // The status is tested first, so a lecture with both joinStatus and joinDelete false gets flag
    // 2. One without an id or a video address gets no flag, but can't be ticked either.
    const bool present = m.joinCourseId != 0 && !m.joinVideoUrl.isEmpty();
    QString flag = QStringLiteral("0");
    if (present && !m.joinStatus)
        flag = QStringLiteral("2");
    else if (present && !m.joinDelete)
        flag = QStringLiteral("1");
    m_flag->setProperty("flag", flag);
    repolish(m_flag);

    // A duration of zero or less hides both the icon and the text.
    const bool timed = m.joinVideoDuration > 0;
    m_icon->setVisible(timed);
    m_duration->setVisible(timed);
    m_duration->setText(timed ? Utility::secConvertToTime(m.joinVideoDuration) : QString());

    // The same condition as isSelectableMicroLecture, which isChecked applies to the chosen
    // lectures; keep the two in step.
    const bool checkable = present && m.joinDelete && m.joinStatus;
    m_checkBox->setCheckable(checkable);
    if (checkable) {
        // Bringing the box in line with the list is not a user's change, so its signals are held
        // back.
        const bool blocked = m_checkBox->blockSignals(true);
        m_checkBox->setChecked(isChecked());
        m_checkBox->blockSignals(blocked);
    }

    // 320 is twice the label's width of 160, room for about two wrapped lines.
    m_title->setText(Utility::getElidedText(m_title->font(), m.joinCourseTitle, 320));
    updateTitleStyle(isChecked());
}

void CMicroLectureItem::loadCoverImage(const QString& url)
{
    if (url.isEmpty())
        return;
    const QUrl cover(url);
    const QString scheme = cover.scheme().toLower();
    // Other schemes, such as a local file, are refused before a request is made.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        qWarning() << "micro lecture" << m_lecture.joinCourseId << "cover not fetched: not http(s)";
        return;
    }
    QNetworkRequest request(cover);
    request.setTransferTimeout(kCoverTimeoutMs);
    // Follows redirects, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // A declared size over 8388608 bytes stops the download early. An unknown total is
        // reported as -1, and then the received count sets the limit. The abort still ends in
        // finished, with an error, so onLoadCoverImage releases the reply.
        if (received > kMaxCoverBytes || total > kMaxCoverBytes)
            reply->abort();
    });
}

void CMicroLectureItem::onLoadCoverImage(QNetworkReply* reply)
{
    if (!reply)
        return;
    if (reply->error() == QNetworkReply::NoError) {
        QPixmap pixmap;
        if (pixmap.loadFromData(reply->readAll()) && !pixmap.isNull())
            showCover(pixmap);
    }
    // The reply may still be in use by the code that sent the signal, so it is deleted from the
    // event loop.
    reply->deleteLater();
}

// Compares by id alone, and the entry in the list must itself be selectable. An empty list gives
// false.
bool CMicroLectureItem::isChecked() const
{
    for (const MicroLecture& chosen : CYqYavCore::instance()->microLectures) {
        if (chosen.joinCourseId == m_lecture.joinCourseId && isSelectableMicroLecture(chosen))
            return true;
    }
    return false;
}

void CMicroLectureItem::updateTitleStyle(bool checked)
{
    m_title->setProperty("checked", checked);
    repolish(m_title);
}

// Leaves an uncheckable box alone. As setChecked raises no click, sigItemChecked isn't sent back
// to the caller.
void CMicroLectureItem::updateItemCheckStatus(bool checked)
{
    if (m_checkBox->isCheckable())
        m_checkBox->setChecked(checked);
}

void CMicroLectureItem::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // Asks for the opposite of the present tick without touching the box, which keeps its state
    // until updateItemCheckStatus or a refresh sets it.
    emit sigItemChecked(m_lecture, !m_checkBox->isChecked());
}

// A QWidget subclass doesn't draw a style sheet background by itself, so the painting is handed to
// the shared helper.
void CMicroLectureItem::paintEvent(QPaintEvent*)
{
    GroupRoomUi::paintStyled(this);
}
