#pragma once
// Uploads a picture held in memory as an inline PNG for the work-order chat.
#include "Request.h"
#include "Response.h"
#include "Task.h"

#include <QPixmap>

class UploadPixmapTask : public YqYavCore::Task
{
    Q_OBJECT
public:
    UploadPixmapTask(const QPixmap& pixmap, QObject* parent);

protected:
    void startImpl() override;
    void terminateImpl() override;
    void onTimeout() override;

private slots:
    void uploadScreenShotFinished(const YqYavCore::Request& request, const YqYavCore::Response& response);

private:
    QPixmap m_pixmap;
};
