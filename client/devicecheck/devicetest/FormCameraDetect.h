#pragma once
// The device test's camera page: lists the cameras and shows the live preview. A choice reaches
// the engine 1200 ms after the last of quick successive choices. A teacher broadcasting in class
// sees the frames the class already renders of them; no camera test starts then.
#include "ToastType.h"
#include "YqGlobal.h"

#include <QImage>
#include <QMap>
#include <QWidget>

class CCommonComboBox;
class QTimer;

class FormCameraDetect : public QWidget
{
    Q_OBJECT
public:
    explicit FormCameraDetect(QWidget* parent = nullptr);
    ~FormCameraDetect() override;

    void initCameraCombo(const QMap<QString, QString>& devices);
    void initCurrentCamera();
    void changeCamera(int index);
    void gotoStartTimer(const QString& id);
    // Makes every listed camera whose id holds `text` (any case) current, the last one staying.
    void changeToCamera(const QString& text);
    void destoryTimer();
    CCommonComboBox* combo() const { return m_combo; }
    QWidget* preview() const { return m_preview; }
    bool isChangePending() const { return m_changeTimer != nullptr; }

public slots:
    void startDetect(bool bInClass);
    void stopDetect();

signals:
    void deviceChanged(const YqGlobal::MediaType& type, const QString& id);
    void sigToastWidgetVisible(const ToastType& type, bool visible);
    void sigDetectResult(int result);

private slots:
    void onAgoraImageRender(quint32 uid, QImage image);

private:
    CCommonComboBox* m_combo = nullptr;
    QWidget* m_preview = nullptr;
    QTimer* m_changeTimer = nullptr;
    QString m_pendingId;
    bool m_previewSelf = false;
};
