/*
 * Builds one fixed-size row in which the progress fill lies behind the icon, name, status and
 * cancel button. The row holds no upload logic: its owner fills in the public fields and updates
 * the widgets, and a click on cancel merely reports the row's lesson.
 */
#include "ProgressBar.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

ProgressBar::ProgressBar(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(420, 52);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Made before the labels and the button so that it is stacked beneath them; their transparent
    // backgrounds let the fill show through.
    background = new QFrame(this);
    background->setGeometry(0, 0, 420, 52);
    background->setObjectName(QStringLiteral("rowBackground"));
    // The #rowBackground selector keeps the border on this frame; a bare rule would pass to its
    // child widgets too.
    background->setStyleSheet(QStringLiteral("#rowBackground{border:1px solid rgba(238,238,238,1);border-radius:4px;}"));
    progressBar = new QProgressBar(background);
    progressBar->setGeometry(0, 0, 420, 52);
    progressBar->setTextVisible(false);
    // Values are percentages. QProgressBar ignores a value outside this range and keeps the last
    // one.
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setStyleSheet(QStringLiteral(
        "QProgressBar{border:none;background:transparent;border-radius:4px;}"
        "QProgressBar::chunk{background:rgba(233,243,255,1);border-radius:4px;}"));
    iconLabel = new QLabel(this);
    iconLabel->setGeometry(15, 11, 25, 30);
    nameLabel = new QLabel(this);
    nameLabel->setGeometry(48, 6, 250, 20);
    nameLabel->setTextFormat(Qt::PlainText); // the lesson's name
    nameLabel->setStyleSheet(QStringLiteral("font-size:14px;color:rgba(51,51,51,1);background:transparent;"));
    statusLabel = new QLabel(QStringLiteral("请稍后"), this);
    statusLabel->setGeometry(48, 28, 150, 16);
    statusLabel->setTextFormat(Qt::PlainText); // failure messages of the storage service among them
    statusLabel->setStyleSheet(QStringLiteral("font-size:12px;color:rgba(153,153,153,1);background:transparent;"));
    cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setGeometry(376, 16, 30, 20);
    cancelButton->setStyleSheet(QStringLiteral("font-size:14px;color:rgba(2,145,255,1);background:transparent;border:none;"));
    cancelButton->setCursor(Qt::PointingHandCursor);
    cancelButton->setFocusPolicy(Qt::NoFocus);
    connect(cancelButton.data(), &QPushButton::clicked, this, &ProgressBar::onBtclicked);
}

ProgressBar::~ProgressBar() = default;

// Reads lessonId and type at the time of the click, as they are set only after construction. The
// row stays in place; the receiver decides whether it goes.
void ProgressBar::onBtclicked()
{
    emit sigUploadCanceled(lessonId, type);
}
