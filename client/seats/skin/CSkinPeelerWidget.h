#pragma once
// The student's skin chooser: the four built-in themes and the skins the user bought, in a grid
// inside a white bubble above the tool bar's skin button. Bought skins are zip packages fetched
// on demand, checked against their MD5 and unpacked into the skin folder under their goods id.
#include "CArrowWidget.h"
#include "CIconStyleListWidget.h"
#include "CUserCustomConfig.h"
#include "Request.h"
#include "Response.h"
#include "YqGlobal.h"

#include <QMap>
#include <QNetworkReply>
#include <QSharedPointer>
#include <QWidget>

class CElidedLabel;
class QLabel;
class QPushButton;
class QTimer;

class CSkinItem : public QWidget
{
    Q_OBJECT
public:
    explicit CSkinItem(QWidget* parent = nullptr);

    void updateItemInfo(QSharedPointer<userSkinInfo> info);
    QSharedPointer<userSkinInfo> itemInfo() const { return skinInfo; }
    QPushButton* swatch() const { return colorButton; }
    QLabel* overlay() const { return stateLabel; }

signals:
    void sigSkinChanged(int goodsId, YqGlobal::ThemeColor themeColor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* colorButton = nullptr;
    QLabel* stateLabel = nullptr;
    CElidedLabel* skinNameLabel = nullptr;
    QSharedPointer<userSkinInfo> skinInfo;
};

using CSkinListWidget = CIconStyleListWidgetEx<CSkinItem, QSharedPointer<userSkinInfo>>;

class CSkinPeelerWidget : public CArrowShadowWidget
{
    Q_OBJECT
public:
    explicit CSkinPeelerWidget(QWidget* parent);
    ~CSkinPeelerWidget() override;

    void addConfigSkinList(const QList<userSkinInfo>& list);
    void updateUI();
    void connectItemSignals(CSkinItem* item);
    QSharedPointer<userSkinInfo> getSkinInfo(int goodsId, YqGlobal::ThemeColor themeColor) const;
    void createShopSkinDownload(QSharedPointer<userSkinInfo> info);
    QMap<QNetworkReply*, int>::iterator findDownloadById(int goodsId);
    void startUpdateDownloadTimer();
    void checkAndStopUpdateDownloadTimer();
    void closeAllShopSkinDownload();

    static void changeSkin(YqGlobal::ThemeColor themeColor, int goodsId, const QString& trackEventId);
    static void saveSkinInfo(const QString& folder, QSharedPointer<userSkinInfo> info);
    static bool readSkinZipMD5(const QString& folder, QString& md5);
    // Percent of a download, 0 to 100: an unknown length counts as nothing yet, 0 of 0 as done.
    static int downloadPercent(qint64 received, qint64 total);

    // For the owner and tests.
    const QList<QSharedPointer<userSkinInfo>>& skins() const { return skinList; }
    QSharedPointer<userSkinInfo> selectedSkin() const { return currentSkin; }
    CSkinListWidget* grid() const { return listWidget; }
    int runningDownloads() const { return downloads.size(); }
    bool refreshTimerRunning() const { return updateTimer != nullptr; }

signals:
    void sigDeactive();
    void sigDownloadFinished(bool ok);
    void sigRefreshSkin();

public slots:
    void onSkinInfoCallBack(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void onDownloadError(QNetworkReply::NetworkError code);
    void onDownloadingSkinZip(qint64 received, qint64 total);
    void onDownloadSkinZip();

protected:
    bool event(QEvent* event) override;

private:
    void onSkinClicked(int goodsId, YqGlobal::ThemeColor themeColor);
    void refreshGrid();

    CSkinListWidget* listWidget = nullptr;
    QList<QSharedPointer<userSkinInfo>> skinList;
    QSharedPointer<userSkinInfo> currentSkin;
    QMap<QNetworkReply*, int> downloads;
    QTimer* updateTimer = nullptr;
};
