#pragma once
// The classroom's screen capture and picture tool. Least form: the window's minimise and maximise
// requests of a capture, the picture tool's hide and show with the classroom window; the tool
// itself comes later (no tool is open, so hiding and showing change nothing yet).
#include <QObject>
#include <QPointer>
#include <QWidget>

class CScreenShotManager : public QObject
{
    Q_OBJECT
public:
    static CScreenShotManager* instance();

    // The annotation tool now open; null when none.
    QWidget* imageTool() const { return m_imageTool; }

signals:
    // Ask the classroom window to minimise itself before a capture and to come back after it.
    void sigScreenshotMin();
    void sigScreenshotMax();

public slots:
    // Deletes the annotation tool when there is one and forgets it.
    void onImageToolHide();
    void onwindowMinToImageToolHide();
    void onWindowMaxToImageToolShow();

private:
    CScreenShotManager() = default;
    QPointer<QWidget> m_imageTool;
};
