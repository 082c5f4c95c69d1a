#pragma once

#include "CYqTime.h"
#include "ProgressBar.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;
class UploadPopup;

/// The lobby's floating board of recorded lessons waiting for upload; drives the upload
/// manager one lesson (the head row) at a time. GUI thread.
class ProgressBoard : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressBoard(QWidget* parent);
    ~ProgressBoard() override;

    void addUploadItem(QString lessonId, QString type, QString name);
    int prepareUploadNum() const { return m_rows.size(); }
    void checkIsUploading(QString id);
    void startUpload();
    void resizeWidget();

    const QList<ProgressBar*>& rows() const { return m_rows; }
    bool isUploading() const { return m_uploading; }
    ProgressBar* currentRow() const { return m_current; }
    UploadPopup* popup() const;
    QWidget* mainPanel() const { return m_mainWidget; }

signals:
    void sigUploadAllFinished();
    void sigUpdateBoardPos();
    void sigUploadBoardResumeUpload();
    void sigUploadBoardCancelUpload();
    void sigUploadBoardContinueUpload();
    void sigReportCancelUpload(QString lessonId, QString type);
    void sigReportIsUploading(QString json, bool uploading, QString id);
    void sigShowNoLessonToast();

public slots:
    void onShowLessonProgress(float percent, CYqTime remaining);
    void onLessonUploadFinished(bool ok, QString message);
    void onUpdateBoard(int index);
    void onUploadCanceled(QString lessonId, QString type);

private:
    void placeScrollArea();
    void followUp(ProgressBar* finishedRow);

    QList<ProgressBar*> m_rows;
    // The row whose lesson the manager is uploading; null while none is.
    QPointer<ProgressBar> m_current;
    QPointer<UploadPopup> m_popup;
    bool m_uploading = false;
    QWidget* m_mainWidget = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
};
