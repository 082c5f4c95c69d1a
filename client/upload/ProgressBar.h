#pragma once

#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

/// One row of the upload board: kind icon, name, progress fill, status, cancel button.
class ProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent);
    ~ProgressBar() override;

    QPointer<QLabel> iconLabel;
    QPointer<QLabel> nameLabel;
    QPointer<QLabel> statusLabel;
    QPointer<QPushButton> cancelButton;
    QPointer<QProgressBar> progressBar;
    QPointer<QFrame> background;
    QString lessonId;
    QString type;
    // The row's upload has ended; it stays on show for a moment before it goes.
    bool finished = false;

signals:
    void sigUploadCanceled(QString lessonId, QString type);

public slots:
    void onBtclicked();
};
