/*
 * Shows the built-in themes and the shop skins in a popup grid, and downloads, verifies, unpacks
 * and applies them. Showing the popup requests the skin list; the answer replaces the shop
 * entries, which are compared with the MD5 kept in their folders. A click starts a download,
 * cancels the running one or switches the theme. The downloads table decides which replies still
 * count: a reply leaves it before being closed or aborted, so handlers that run then find nothing
 * to do. Items hold shared records, and a timer redraws the progress written into them.
 */
#include "CSkinPeelerWidget.h"

#include "CElidedLabel.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "SkinPackage.h"
#include "UrlUtility.h"
#include "YqTrackAgent.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMetaEnum>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

namespace {

const int kColumns = 4;
const int kCell = 70;

struct BuiltInTheme
{
    YqGlobal::ThemeColor color;
    const char* name;
    const char* swatch;
    const char* eventId;
};

// All of these get goodsId -1 in the constructor, so only the colour tells them apart. That is why
// records are looked up by goodsId and themeColor together.
const BuiltInTheme kBuiltIns[] = {
    {YqGlobal::ThemeDefault, "基础黑", "rgb(51,51,51)", "smkthfb"},
    {YqGlobal::ThemePink, "棱光乐园", "rgb(255,196,223)", "smkthp"},
    {YqGlobal::ThemeBlue, "太空探秘", "rgb(183,220,255)", "smkthb"},
    {YqGlobal::ThemePurple, "呆呆熊", "rgb(181,189,255)", "smkthz"},
};

// The unpacked skin lives in this folder; its package is stored beside it under the same name plus
// .zip.
QString skinFolder(int goodsId)
{
    return CYqYavCore::instance()->getSkinPath() + QDir::separator() + QString::number(goodsId);
}

// Appends what @p reply holds to its package file; false once the package would pass the
// unpack's bound (nothing bigger can unpack within it) or the write fails.
bool appendPackageData(QNetworkReply* reply, QSaveFile* package)
{
    const QByteArray chunk = reply->readAll();
    // Tested before writing, so the file itself never grows past the bound. An empty chunk passes
    // both tests, which lets onDownloadSkinZip call this when nothing is left to read.
    if (package->pos() + chunk.size() > SkinPackage::kMaxUnpackedBytes)
        return false;
    return package->write(chunk) == chunk.size();
}

// A reply without a length header is not refused here; appendPackageData then enforces the bound
// while the data arrives.
bool announcedOverBound(const QNetworkReply* reply)
{
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() && length.toLongLong() > SkinPackage::kMaxUnpackedBytes;
}

// The folder's config.json as an object; false (logged) when it cannot be read or parsed.
bool readSkinConfig(const QString& folder, QJsonObject& object)
{
    const QString path = folder + QDir::separator() + QStringLiteral("config.json");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "open skin file failed" << path;
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qDebug() << "parse skin info error" << error.errorString();
        return false;
    }
    object = doc.object();
    return true;
}

// Only web addresses pass. A file path or an address without a scheme fails, and the case of the
// scheme does not matter.
bool fetchable(const QString& url)
{
    const QString scheme = QUrl(url).scheme();
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0
        || scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

} // namespace

CSkinItem::CSkinItem(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(kCell, kCell);
    setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    colorButton = new QPushButton(this);
    colorButton->setGeometry(20, 9, 30, 30);
    colorButton->setStyleSheet(QStringLiteral("QPushButton{border-radius:15px;background:transparent;color:#EF4C4F;}"));
    colorButton->setFocusPolicy(Qt::NoFocus);
    colorButton->setCursor(Qt::PointingHandCursor);
    IconGlyph::apply(colorButton, 14);
    stateLabel = new QLabel(this);
    stateLabel->setGeometry(colorButton->geometry());
    stateLabel->setStyleSheet(QStringLiteral("QLabel{border-radius:15px;background-color:rgba(0,0,0,0.7);color:#FFFFFF;}"));
    stateLabel->setAlignment(Qt::AlignCenter);
    stateLabel->setContentsMargins(1, 0, 0, 1);
    IconGlyph::apply(stateLabel, 22);
    // The overlay covers the button exactly, so clicks have to pass through it; they start or
    // cancel a download.
    stateLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    stateLabel->installEventFilter(this);
    stateLabel->hide();
    skinNameLabel = new CElidedLabel(this);
    skinNameLabel->setGeometry(0, 43, kCell, 17);
    skinNameLabel->setAlignment(Qt::AlignCenter);
    skinNameLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;font-size:12px;color:#333333;}"));
    // Reads skinInfo at click time, so the item reports the record it shows now, even after
    // updateItemInfo gave it another one.
    connect(colorButton, &QPushButton::clicked, this, [this] {
        if (skinInfo)
            emit sigSkinChanged(skinInfo->goodsId, skinInfo->themeColor);
    });
}

// Draws the item's state from the record and keeps a shared pointer to it, so later changes to
// downloadProgress are seen by eventFilter without another copy. A null info leaves the look as it
// is, but clicks then emit nothing.
void CSkinItem::updateItemInfo(QSharedPointer<userSkinInfo> info)
{
    if (info) {
        skinNameLabel->setText(info->goodsName);
        colorButton->setStyleSheet(
            QStringLiteral("QPushButton{border-radius:15px;background-color:%1;color:#EF4C4F;}").arg(info->color1));
        // A selected skin with a pending update shows no selection glyph, since the overlay
        // occupies the same place.
        colorButton->setText(info->isSelected && !info->needUpdate ? QString(QChar(0xE60E)) : QString());
        if (info->needDownload || info->needUpdate) {
            stateLabel->show();
            // -1 means that no download is running. Any other value clears the glyph to make room
            // for the ring, and update() forces the repaint that setting the same empty text again
            // would not bring.
            if (info->downloadProgress != -1) {
                stateLabel->setText(QString());
                stateLabel->update();
            } else {
                stateLabel->setText(QString(QChar(info->needDownload ? 0xE742 : 0xE743)));
            }
        } else {
            stateLabel->hide();
            stateLabel->setText(QString());
        }
    }
    skinInfo = info;
}

bool CSkinItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == stateLabel && event->type() == QEvent::Paint && skinInfo && skinInfo->downloadProgress != -1
        && (skinInfo->needDownload || skinInfo->needUpdate)) {
        // The overlay paints itself first, then the ring goes on top.
        stateLabel->removeEventFilter(this);
        // The filter is off during this call; with it on, the forwarded paint event would come
        // straight back here and recurse.
        QCoreApplication::sendEvent(stateLabel, event);
        stateLabel->installEventFilter(this);
        QPainter painter(stateLabel);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0xEF, 0x4C, 0x4F), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        const QRect ring(1, 1, stateLabel->width() - 2, stateLabel->height() - 2);
        // Qt counts angles in sixteenths of a degree: 90 * 16 is the top, and a negative span runs
        // clockwise. One percent is 360 * 16 / 100 = 57.6, so 25 percent gives -1440, a quarter
        // turn.
        painter.drawArc(ring, 90 * 16, int(-skinInfo->downloadProgress * 57.6));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

CSkinPeelerWidget::CSkinPeelerWidget(QWidget* parent)
    : CArrowShadowWidget(10, CArrowWidget::BottomLeft, parent, true, false)
{
    // Closing the popup must not destroy it, so its skin list stays and downloads go on in the
    // background.
    setAttribute(Qt::WA_DeleteOnClose, false);
    radius = 4;
    fillColor = Qt::white;
    mainWidget->setStyleSheet(QStringLiteral("QWidget{border-radius:4px;background-color:#FFFFFF;}"));

    listWidget = new CSkinListWidget(mainWidget);
    listWidget->setColumnCount(kColumns);
    listWidget->setItemSize(QSize(kCell, kCell));
    // The list hands its items to this function, which is how their clicks reach onSkinClicked.
    listWidget->setConnectSignalsFunc([this](CSkinItem* item) { connectItemSignals(item); });
    QScrollBar* bar = listWidget->listScrollArea()->verticalScrollBar();
    bar->setSingleStep(kCell);
    bar->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{width:5px;background:transparent;}"
        "QScrollBar::handle:vertical{background:rgba(0,0,0,0.2);border-radius:2px;min-height:50px;}"
        "QScrollBar::handle:vertical:hover{background:rgba(0,0,0,0.2);}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}"));
    connect(bar, &QScrollBar::valueChanged, this, [this](int value) { listWidget->updateContentHeight(value); });

    auto* layout = new QHBoxLayout(mainWidget);
    layout->setContentsMargins(0, 0, 1, 0);
    layout->setSpacing(0);
    layout->addWidget(listWidget);

    for (const BuiltInTheme& theme : kBuiltIns) {
        auto entry = QSharedPointer<userSkinInfo>::create();
        entry->goodsId = -1;
        entry->goodsName = QString::fromUtf8(theme.name);
        entry->color1 = QLatin1String(theme.swatch);
        entry->themeColor = theme.color;
        entry->trackEventId = QLatin1String(theme.eventId);
        skinList.append(entry);
    }
    updateUI();

    // Queued, so the theme is applied again only after the download handler that emitted the
    // signal has returned. It calls changeAppTheme directly because changeSkin returns early for
    // the theme already in use.
    connect(this, &CSkinPeelerWidget::sigRefreshSkin, this, [] {
        CYqYavCore* core = CYqYavCore::instance();
        core->changeAppTheme(core->appConfig.appTheme.themeColor, core->appConfig.appTheme.themeId, true);
    }, Qt::QueuedConnection);
}

CSkinPeelerWidget::~CSkinPeelerWidget()
{
    // The table has to be emptied first; the timer is removed only when no download is left in it.
    closeAllShopSkinDownload();
    checkAndStopUpdateDownloadTimer();
}

bool CSkinPeelerWidget::event(QEvent* event)
{
    // The list is requested on every showing. Until an answer arrives, the entries already there
    // stay in use.
    if (event->type() == QEvent::Show) {
        if (CYqNetworkRequest* network = CYqNetworkRequest::instance())
            network->getSkinInfo(this, SLOT(onSkinInfoCallBack(const YqYavCore::Request&, const YqYavCore::Response&)));
    }
    else if (event->type() == QEvent::WindowDeactivate)
        emit sigDeactive(); // the owner decides whether the popup closes
    return CArrowShadowWidget::event(event);
}

void CSkinPeelerWidget::onSkinInfoCallBack(const YqYavCore::Request& request, const YqYavCore::Response& response)
{
    // A failed request keeps the old list, including the shop skins from an earlier answer.
    if (response.code != 0) {
        qDebug() << "onSkinInfoCallBack" << UrlUtility::urlForLog(request.url) << "error : " << response.message;
        return;
    }
    addConfigSkinList(YqLobby::parseUserSkinInfoList(response.data));
    updateUI();
}

// Replaces the shop entries with new records and leaves the built-in ones alone. A download may be
// running meanwhile; its handlers look the record up by goodsId each time, so the next progress
// signal fills in the new one.
void CSkinPeelerWidget::addConfigSkinList(const QList<userSkinInfo>& list)
{
    for (auto it = skinList.begin(); it != skinList.end();) {
        if ((*it)->themeColor == YqGlobal::ThemeSkin)
            it = skinList.erase(it);
        else
            ++it;
    }
    for (const userSkinInfo& record : list) {
        auto entry = QSharedPointer<userSkinInfo>::create();
        entry->goodsId = record.goodsId;
        entry->goodsKey = record.goodsKey;
        entry->color1 = record.color1;
        entry->goodsName = record.goodsName;
        entry->skinUrl = record.skinUrl;
        entry->skinMd5 = record.skinMd5;
        entry->themeColor = YqGlobal::ThemeSkin;
        entry->downloadProgress = -1;
        const QString folder = skinFolder(record.goodsId);
        QString md5;
        // A missing folder or an unreadable config.json means the skin is not installed. If the
        // config can be read but has no md5, the string stays empty and differs from any MD5 in
        // the record, so the skin counts as outdated.
        if (!QFileInfo::exists(folder) || !readSkinZipMD5(folder, md5))
            entry->needDownload = true;
        else if (md5 != record.skinMd5)
            entry->needUpdate = true;
        entry->trackEventId = QStringLiteral("zbj_jj_pf_") + record.goodsKey;
        skinList.append(entry);
    }
}

void CSkinPeelerWidget::updateUI()
{
    const AppTheme& theme = CYqYavCore::instance()->appConfig.appTheme;
    for (const auto& entry : skinList) {
        if (entry->themeColor == theme.themeColor && entry->goodsId == theme.themeId) {
            // Cleared before the new mark is set, because currentSkin may be this very entry. It
            // may also be a record that addConfigSkinList has just replaced and that only this
            // pointer keeps alive.
            if (currentSkin)
                currentSkin->isSelected = false;
            entry->isSelected = true;
            currentSkin = entry;
            break;
        }
    }
    listWidget->setItemInfoList(skinList);

    // Rounds up: 9 entries give (9 + 3) / 4 = 3 rows. From four rows on, only three are shown and
    // the rest is reached by scrolling.
    const int rows = (skinList.size() + kColumns - 1) / kColumns;
    const int shownRows = rows < 4 ? rows : 3;
    const int h = shownRows * kCell + 27;
    // Keeps the bottom edge in place, where the popup's arrow is. Growing from 97 to 237 at y =
    // 500 moves it to y = 360, and both end at 597. This must come before setFixedSize, as it
    // needs the old height.
    if (h != height())
        move(x(), y() + height() - h);
    setFixedSize(300, h);
}

void CSkinPeelerWidget::connectItemSignals(CSkinItem* item)
{
    if (!item)
        return;
    connect(item, &CSkinItem::sigSkinChanged, this, &CSkinPeelerWidget::onSkinClicked);
}

QSharedPointer<userSkinInfo> CSkinPeelerWidget::getSkinInfo(int goodsId, YqGlobal::ThemeColor themeColor) const
{
    for (const auto& entry : skinList)
        if (entry->goodsId == goodsId && entry->themeColor == themeColor)
            return entry;
    return {};
}

// Passes the current scroll position to the list again, the same call a scroll makes, so the view
// stays where it is.
void CSkinPeelerWidget::refreshGrid()
{
    listWidget->updateContentHeight(listWidget->listScrollArea()->verticalScrollBar()->value());
}

// A skin that is missing or outdated is never applied by this click: the first click starts its
// download and a second one cancels it. Only an installed skin that is not selected changes the
// theme, so after a first download another click is needed to use it.
void CSkinPeelerWidget::onSkinClicked(int goodsId, YqGlobal::ThemeColor themeColor)
{
    QSharedPointer<userSkinInfo> entry = getSkinInfo(goodsId, themeColor);
    if (!entry)
        return;
    if (entry->needDownload || entry->needUpdate) {
        auto running = findDownloadById(goodsId);
        if (running == downloads.end()) {
            createShopSkinDownload(entry);
            // Only a download that started needs the refresh; nothing else would stop it.
            if (findDownloadById(goodsId) != downloads.end())
                startUpdateDownloadTimer();
        } else {
            // Out of the table first: closing may deliver the reply's error and finish at once.
            QNetworkReply* reply = running.key();
            downloads.erase(running);
            reply->close();
            reply->deleteLater();
            entry->downloadProgress = -1;
            checkAndStopUpdateDownloadTimer();
        }
    } else if (entry->isSelected) {
        return;
    } else {
        if (currentSkin)
            currentSkin->isSelected = false;
        changeSkin(entry->themeColor, entry->goodsId, entry->trackEventId);
        entry->isSelected = true;
        currentSkin = entry;
    }
    refreshGrid();
}

// Starts the transfer and connects its handlers, or returns with nothing in the downloads table if
// any step fails. A record without an address or MD5 cannot be fetched or verified and is skipped.
void CSkinPeelerWidget::createShopSkinDownload(QSharedPointer<userSkinInfo> info)
{
    if (!info || info->skinUrl.isEmpty() || info->skinMd5.isEmpty())
        return;
    if (!fetchable(info->skinUrl)) {
        qWarning() << "skin package not fetched, not an http or https address:" << UrlUtility::urlForLog(info->skinUrl);
        return;
    }
    CYqNetworkRequest* network = CYqNetworkRequest::instance();
    QNetworkReply* reply = network ? network->requestNetworkGetFile(info->skinUrl) : nullptr;
    if (!reply)
        return;
    // The package streams to its file, which only a whole download within the bound replaces;
    // the file goes with the reply otherwise.
    QDir().mkpath(CYqYavCore::instance()->getSkinPath());
    // QSaveFile writes to a temporary file and replaces the .zip only on commit. As a child of the
    // reply, it is destroyed with it, and an uncommitted file is then discarded.
    auto* package = new QSaveFile(skinFolder(info->goodsId) + QStringLiteral(".zip"), reply);
    if (!package->open(QIODevice::WriteOnly)) {
        qWarning() << "skin package" << info->goodsId << "cannot be written:" << package->errorString();
        // Nothing is connected yet and the reply is not in the table, so this abort runs none of
        // the handlers here.
        reply->abort();
        reply->deleteLater();
        return;
    }
    const int goodsId = info->goodsId;
    // Ends a download that breaks the bound or cannot be stored. Being in the table is the
    // condition, so it acts once per reply even if several signals ask for it. It keeps the
    // goodsId and not the record, because the list may have been rebuilt since the start.
    auto refuse = [this, reply, package, goodsId](const char* why) {
        if (!downloads.contains(reply))
            return;
        qWarning() << "skin package" << goodsId << "refused:" << why;
        // Out of the table first: the abort delivers the reply's error and finish at once.
        downloads.remove(reply);
        package->cancelWriting();
        if (QSharedPointer<userSkinInfo> entry = getSkinInfo(goodsId, YqGlobal::ThemeSkin))
            entry->downloadProgress = -1;
        // The abort also brings the finished signal, and onDownloadSkinZip then schedules the
        // reply's deletion, so it is not done here.
        reply->abort();
        checkAndStopUpdateDownloadTimer();
        emit sigDownloadFinished(false);
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, refuse] {
        if (announcedOverBound(reply))
            refuse("it announces more than the unpack's bound");
    });
    // After a refusal the package has been cancelled, so data still arriving must not be written
    // to it; the table check sees to that.
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, package, refuse] {
        if (downloads.contains(reply) && !appendPackageData(reply, package))
            refuse("it passes the unpack's bound, or its file cannot be written");
    });
    connect(reply, &QNetworkReply::finished, this, &CSkinPeelerWidget::onDownloadSkinZip);
    connect(reply, &QNetworkReply::errorOccurred, this, &CSkinPeelerWidget::onDownloadError);
    connect(reply, &QNetworkReply::downloadProgress, this, &CSkinPeelerWidget::onDownloadingSkinZip);
    // Changes the record from -1 to a running state, so the next refresh shows the overlay without
    // its glyph before any data has arrived.
    info->downloadProgress = 0;
    downloads.insert(reply, info->goodsId);
}

// There is at most one download per goodsId, since onSkinClicked starts one only if this search
// finds none. The end iterator means not found and must not be dereferenced.
QMap<QNetworkReply*, int>::iterator CSkinPeelerWidget::findDownloadById(int goodsId)
{
    for (auto it = downloads.begin(); it != downloads.end(); ++it)
        if (it.value() == goodsId)
            return it;
    return downloads.end();
}

// One timer serves all running downloads. Progress signals only store a number, and this refresh
// brings it to the screen twice a second; while the popup is hidden the refresh is skipped.
void CSkinPeelerWidget::startUpdateDownloadTimer()
{
    if (updateTimer)
        return;
    updateTimer = new QTimer(this);
    updateTimer->setInterval(500);
    connect(updateTimer, &QTimer::timeout, this, [this] {
        if (isVisible())
            refreshGrid();
    });
    updateTimer->start();
}

// Can be called after any download ends: it does nothing while others are running or when there is
// no timer. The last refresh shows the final state, which no further tick would draw.
void CSkinPeelerWidget::checkAndStopUpdateDownloadTimer()
{
    if (!downloads.isEmpty() || !updateTimer)
        return;
    updateTimer->stop();
    delete updateTimer;
    updateTimer = nullptr;
    if (isVisible())
        refreshGrid();
}

void CSkinPeelerWidget::onDownloadingSkinZip(qint64 received, qint64 total)
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply || !downloads.contains(reply))
        return;
    QSharedPointer<userSkinInfo> entry = getSkinInfo(downloads.value(reply), YqGlobal::ThemeSkin);
    if (!entry)
        return;
    entry->downloadProgress = downloadPercent(received, total);
}

// An unknown total arrives as -1 and gives 0. 50 of 200 bytes give 25, equal numbers give 100 even
// when both are 0, and anything above the total is held at 100.
int CSkinPeelerWidget::downloadPercent(qint64 received, qint64 total)
{
    int progress = 0;
    if (received == total)
        progress = 100;
    else if (total > 0)
        progress = int(double(received) / double(total) * 100);
    return qBound(0, progress, 100);
}

// Handles the end of a transfer, successful or not. After a cancel, a refusal or a network error
// the reply is no longer in the table, and only the clean-up at the end runs.
void CSkinPeelerWidget::onDownloadSkinZip()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    const auto it = downloads.find(reply);
    if (it != downloads.end()) {
        const int goodsId = it.value();
        QSharedPointer<userSkinInfo> entry = getSkinInfo(goodsId, YqGlobal::ThemeSkin);
        if (reply->error() == QNetworkReply::NoError && entry) {
            const QString folder = skinFolder(goodsId);
            const QString zipPath = folder + QStringLiteral(".zip");
            auto* package = reply->findChild<QSaveFile*>();
            // The order counts: first the bytes still waiting in the reply are written, then the
            // file is committed. If the write fails, commit is not reached and an older .zip stays
            // untouched.
            const bool whole = package && appendPackageData(reply, package) && package->commit();
            bool ok = false;
            // The file has its final name only after the commit, so the sum is taken from what was
            // really stored. An empty result counts as a mismatch below.
            const QString md5 = whole ? SkinPackage::fileMd5(zipPath) : QString();
            if (!whole) {
                qWarning() << "skin package" << goodsId << "refused: it passes the unpack's bound, or its file cannot be written";
            } else if (!md5.isEmpty() && md5.compare(entry->skinMd5, Qt::CaseInsensitive) == 0) {
                QString why;
                if (SkinPackage::unpack(zipPath, folder, &why)) {
                    QFile::remove(zipPath);
                    entry->downloadProgress = -1;
                    entry->needDownload = false;
                    entry->needUpdate = false;
                    if (isVisible())
                        refreshGrid();
                    // Must follow the unpacking, because it adds the id and MD5 to the config.json
                    // in the skin's folder. The next skin list is compared with that MD5.
                    saveSkinInfo(folder, entry);
                    const AppTheme& theme = CYqYavCore::instance()->appConfig.appTheme;
                    // Only an update of the skin in use needs the theme applied again; any other
                    // skin waits for a click.
                    if (theme.themeColor == YqGlobal::ThemeSkin && theme.themeId == goodsId)
                        emit sigRefreshSkin();
                    ok = true;
                } else {
                    qWarning() << "skin package" << goodsId << "refused:" << why;
                }
            } else {
                qWarning() << "skin package" << goodsId << "does not match its MD5";
            }
            // needDownload or needUpdate stays set after a failure, so the next click on the item
            // tries again.
            if (!ok)
                entry->downloadProgress = -1;
            emit sigDownloadFinished(ok);
        }
        // Removed by key and not through the iterator, which a slot run by sigDownloadFinished
        // could have made invalid by changing the table.
        downloads.remove(reply);
    }
    reply->deleteLater();
    checkAndStopUpdateDownloadTimer();
}

// Runs before the finished signal of the same reply. Taking the reply out of the table here makes
// onDownloadSkinZip skip the package, while that handler still schedules the reply for deletion.
void CSkinPeelerWidget::onDownloadError(QNetworkReply::NetworkError code)
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    qDebug() << "download skin error" << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code)
             << downloads.value(reply, -1);
    // A reply that is not in the table gives -1, the id of the built-in themes, but the search
    // also asks for ThemeSkin and so does not return one of those.
    if (QSharedPointer<userSkinInfo> entry = getSkinInfo(downloads.value(reply, -1), YqGlobal::ThemeSkin))
        if (downloads.contains(reply))
            entry->downloadProgress = -1;
    downloads.remove(reply);
    checkAndStopUpdateDownloadTimer();
}

void CSkinPeelerWidget::closeAllShopSkinDownload()
{
    // Out of the table first: closing a reply may run its handlers at once.
    const QMap<QNetworkReply*, int> running = std::exchange(downloads, {});
    // Each unfinished package file is discarded with its reply, so nothing incomplete is left
    // under a .zip name.
    for (auto it = running.begin(); it != running.end(); ++it) {
        it.key()->close();
        it.key()->deleteLater();
    }
}

// Choosing the theme already in use changes nothing and sends no event.
void CSkinPeelerWidget::changeSkin(YqGlobal::ThemeColor themeColor, int goodsId, const QString& trackEventId)
{
    CYqYavCore* core = CYqYavCore::instance();
    const AppTheme& theme = core->appConfig.appTheme;
    if (theme.themeColor == themeColor && theme.themeId == goodsId)
        return;
    core->changeAppTheme(themeColor, goodsId, false);
    if (!trackEventId.isEmpty())
        YqTrackAgent::instance()->onEventTriger4NormalType(trackEventId, QStringLiteral("0090"));
}

// Adds two keys to the unpacked config and keeps the rest of it. The MD5 is stored as the skin
// list spells it, because addConfigSkinList compares it with case, unlike the check after the
// download. If the config cannot be read, nothing is written, and the next list marks the skin as
// not installed.
void CSkinPeelerWidget::saveSkinInfo(const QString& folder, QSharedPointer<userSkinInfo> info)
{
    if (!info)
        return;
    QJsonObject object;
    if (!readSkinConfig(folder, object))
        return;
    object.insert(QStringLiteral("id"), info->goodsId);
    object.insert(QStringLiteral("md5"), info->skinMd5);
    QFile file(folder + QDir::separator() + QStringLiteral("config.json"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

// False means that the config cannot be read. A config without an md5 still returns true and
// leaves the caller's string as it was.
bool CSkinPeelerWidget::readSkinZipMD5(const QString& folder, QString& md5)
{
    QJsonObject object;
    if (!readSkinConfig(folder, object))
        return false;
    if (object.contains(QStringLiteral("md5")))
        md5 = object.value(QStringLiteral("md5")).toString();
    return true;
}
