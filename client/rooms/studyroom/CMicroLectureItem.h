#pragma once
// One micro lecture of the chooser's grid: its cover with the duration bar and the check box,
// the deleted or invalid overlay, and the title under the cover.
#include "YqHelpRecords.h"

#include <QWidget>

class CPixmapLabel;
class QCheckBox;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;

// The reply keys of one lecture, with the chooser's defaults for missing or mistyped members.
MicroLecture microLectureFromJson(const QJsonObject& object);
// The lecture may be chosen: it exists, has a video, is not deleted and is valid.
bool isSelectableMicroLecture(const MicroLecture& lecture);

class CMicroLectureItem : public QWidget
{
    Q_OBJECT
public:
    explicit CMicroLectureItem(QWidget* parent = nullptr);

    void setMicroLecture(const MicroLecture& lecture);
    const MicroLecture& microLecture() const { return m_lecture; }
    void upateMicroLectureInfo();
    void loadCoverImage(const QString& url);
    // The core's chosen list holds this lecture as a selectable record.
    bool isChecked() const;
    void updateTitleStyle(bool checked);
    void updateItemCheckStatus(bool checked);
    QCheckBox* checkBox() const { return m_checkBox; }

signals:
    void sigItemChecked(MicroLecture lecture, bool checked);

public slots:
    void onLoadCoverImage(QNetworkReply* reply);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setupUI();
    void showCover(const QPixmap& pixmap);

    CPixmapLabel* m_cover = nullptr;
    QLabel* m_flag = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_duration = nullptr;
    QCheckBox* m_checkBox = nullptr;
    QLabel* m_title = nullptr;
    MicroLecture m_lecture;
    QNetworkAccessManager* m_network = nullptr;
};
