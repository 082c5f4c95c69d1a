/*
 * Shows lessons as rows and uploads them one at a time through the shared CUploaderManager. A new
 * row joins the queue, and startUpload hands over the first unfinished row when nothing is
 * running. Progress and results come back as manager signals and apply to m_current. After a
 * result the row stays briefly, then followUp removes it and starts the next. Cancelling asks
 * first, then either stops the running lesson through the manager or drops a waiting row.
 */
#include "ProgressBoard.h"

#include "CUploaderManager.h"
#include "OutsideClose.h"
#include "ProgressBar.h"
#include "UploadPopup.h"
#include "YqUploadSeams.h"

#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

ProgressBoard::ProgressBoard(QWidget* parent)
    : QWidget(parent)
{
    // Registered under the name that the string-based connection below uses, so that the type can
    // also be delivered queued.
    qRegisterMetaType<CYqTime>("CYqTime");
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // The board has no close: it stays while lessons upload, so each row can still be cancelled.
    OutsideClose::refuse(this);
    resize(460, 81);

    m_mainWidget = new QWidget(this);
    m_mainWidget->setObjectName(QStringLiteral("mainWidget"));
    m_mainWidget->setGeometry(0, 0, 460, 81);
    m_mainWidget->setStyleSheet(QStringLiteral("#mainWidget{background:white;border:1px solid #DDDDDD;border-radius:6px;}"));
    auto* layout = new QVBoxLayout(m_mainWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 10, 20, 10);
    header->setSpacing(10);
    auto* left = new QLabel(QStringLiteral("课程视频上传中"), m_mainWidget);
    left->setObjectName(QStringLiteral("left"));
    left->setStyleSheet(QStringLiteral("font-size:14px;font-weight:600;color:#333333;"));
    auto* right = new QLabel(QStringLiteral("上传过程中请勿刷新页面或退出程序"), m_mainWidget);
    right->setObjectName(QStringLiteral("right"));
    right->setStyleSheet(QStringLiteral("font-size:12px;color:#999999;"));
    header->addWidget(left);
    header->addWidget(right);
    header->addStretch();
    layout->addLayout(header);
    auto* separator = new QLabel(m_mainWidget);
    separator->setObjectName(QStringLiteral("sep"));
    separator->setFixedSize(460, 1);
    separator->setStyleSheet(QStringLiteral("background:#EEEEEE;"));
    layout->addWidget(separator);
    layout->addStretch();

    // The scroll area is not part of the layout above. Its geometry is set by hand, so
    // placeScrollArea has to follow every change of m_mainWidget's size.
    m_scrollArea = new QScrollArea(m_mainWidget);
    m_scrollArea->setStyleSheet(QStringLiteral(
        "QScrollArea{background:transparent;border:none;}"
        "QScrollBar:vertical{width:6px;background:transparent;}"
        "QScrollBar::handle:vertical{background:rgba(0,0,0,0.2);border-radius:3px;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"));
    m_scrollArea->setContextMenuPolicy(Qt::NoContextMenu);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    auto* content = new QWidget;
    content->setStyleSheet(QStringLiteral("background:transparent;"));
    m_rowsLayout = new QVBoxLayout(content);
    m_rowsLayout->setContentsMargins(20, 20, 20, 20);
    m_rowsLayout->setSpacing(10);
    // Keeps few rows together at the top instead of spreading them over the height.
    m_rowsLayout->setAlignment(Qt::AlignTop);
    m_scrollArea->setWidget(content);
    placeScrollArea();

    CUploaderManager* manager = CUploaderManager::instance();
    connect(manager, SIGNAL(sigShowLessonProgress(float, CYqTime)), this, SLOT(onShowLessonProgress(float, CYqTime)));
    connect(manager, SIGNAL(sigLessonUploadFinished(bool,QString)), this, SLOT(onLessonUploadFinished(bool,QString)));
    connect(this, &ProgressBoard::sigUploadBoardContinueUpload, manager, &CUploaderManager::onUploadBoardContinueUpload);
}

// The popup is deleted explicitly because it is not a child of the board: its parent is taken from
// the active window, or it has none.
ProgressBoard::~ProgressBoard()
{
    delete m_popup.data();
    qDeleteAll(m_rows);
    m_rows.clear();
}

void ProgressBoard::placeScrollArea()
{
    // The top 41 pixels are left to the header. With the starting height of 81 this leaves 40, and
    // with one row (143) it leaves 102.
    m_scrollArea->setGeometry(0, 41, m_mainWidget->width(), m_mainWidget->height() - 41);
}

// Adds a lesson at the end of the queue and starts it at once if nothing is uploading. An unknown
// type just leaves the row without an icon.
void ProgressBoard::addUploadItem(QString lessonId, QString type, QString name)
{
    QPixmap icon;
    if (type == QLatin1String("ai")) {
        icon = QPixmap(QStringLiteral(":res/images/upload/ai.png"));
    } else if (type == QLatin1String("replay") || type == QLatin1String("studyRoom")) {
        icon = QPixmap(QStringLiteral(":res/images/upload/replay.png"));
        if (!icon.isNull())
            icon = icon.scaled(25, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    auto* row = new ProgressBar(this);
    if (!icon.isNull())
        row->iconLabel->setPixmap(icon);
    // Both have to be set before startUpload, which may pass this very row to the manager.
    row->lessonId = lessonId;
    row->type = type;
    row->nameLabel->setText(name);
    m_rows.append(row);
    connect(row, &ProgressBar::sigUploadCanceled, this, &ProgressBoard::onUploadCanceled);
    resizeWidget();
    // Moves the row into the scroll area's content. Rows are appended to m_rows and to the layout
    // in the same order, so an index means the same row in both; onUpdateBoard relies on this.
    m_rowsLayout->addWidget(row);
    startUpload();
    emit sigUpdateBoardPos();
    row->show();
    // Not over a classroom while the lobby that holds the board is hidden: it shows again with it.
    if (!parentWidget() || parentWidget()->isVisible())
        show();
}

// Answers through sigReportIsUploading and hands the id back unchanged. One "ai" row of lesson 5
// gives [{"id":"5","type":"ai"}] with true; no rows give an empty text with false. Finished rows
// still on show are listed too.
void ProgressBoard::checkIsUploading(QString id)
{
    if (m_rows.isEmpty()) {
        emit sigReportIsUploading(QString(), false, id);
        return;
    }
    QJsonArray array;
    for (const ProgressBar* row : qAsConst(m_rows))
        array.append(QJsonObject{{QStringLiteral("id"), row->lessonId}, {QStringLiteral("type"), row->type}});
    emit sigReportIsUploading(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)), true, id);
}

void ProgressBoard::startUpload()
{
    // One lesson at a time: callers may call this freely, as it does nothing while an upload runs.
    if (m_uploading)
        return;
    // A finished row stays on show for a moment: the next lesson is the first one still waiting.
    for (ProgressBar* row : qAsConst(m_rows)) {
        if (row->finished)
            continue;
        // The state is set before the call so that it already holds if the manager reports a
        // result from within uploadLesson.
        m_uploading = true;
        m_current = row;
        CUploaderManager::instance()->uploadLesson(row->lessonId, row->type);
        return;
    }
}

// Makes room for one more row: 62 is the row's 52 pixels plus the spacing of 10. From 81 the
// height goes to 143, 205 and so on up to 515 with seven rows and 577 with eight; further rows are
// reached by scrolling.
void ProgressBoard::resizeWidget()
{
    const int height = m_mainWidget->height();
    if (height >= 520)
        return;
    resize(m_mainWidget->width(), height + 62);
    m_mainWidget->resize(m_mainWidget->width(), height + 62);
    placeScrollArea();
}

// Progress that arrives when no row is current is dropped. The percentage is cut, not rounded, so
// 99.9 shows as 99.
void ProgressBoard::onShowLessonProgress(float percent, CYqTime remaining)
{
    ProgressBar* row = m_current;
    if (!row)
        return;
    row->progressBar->setValue(static_cast<int>(percent));
    qint64 minutes = remaining.getMin();
    // At least one minute is shown: 30 seconds left reads as 0 hours 1 minute.
    if (minutes <= 0)
        minutes = 1;
    // The text has no days, so they are turned into hours: 1 day and 2 hours read as 26 hours.
    const qint64 hours = remaining.getDay() * 24 + remaining.getHour();
    row->statusLabel->setText(QStringLiteral("预计还需要%1小时%2分钟").arg(hours).arg(minutes));
}

void ProgressBoard::onLessonUploadFinished(bool ok, QString message)
{
    qDebug() << "== onLessonUploadFinished" << (ok ? "true" : "false");
    // Cleared before anything else; otherwise startUpload would return at its first test and the
    // queue would stand still.
    m_uploading = false;
    ProgressBar* row = m_current;
    m_current = nullptr;
    if (m_rows.isEmpty())
        return;
    if (!row) {
        // The row went while its lesson uploaded: the queue goes on with the next one.
        startUpload();
        return;
    }
    row->finished = true;
    // The row can be deleted before the timer fires. The QPointer is null then, and followUp takes
    // that as a row already gone.
    const QPointer<ProgressBar> finishedRow(row);
    if (ok) {
        row->progressBar->setValue(100);
        row->statusLabel->setStyleSheet(QStringLiteral("font-size:12px;color:rgba(12,183,40,1);background:transparent;"));
        row->statusLabel->setText(QStringLiteral("上传成功"));
        CUploaderManager::instance()->onLessonUploadFinishedHandle(row->lessonId, row->type, true);
        // Success stays readable for 2 seconds, a failure for 200 milliseconds. Passing this as
        // the context drops the call if the board is destroyed first.
        QTimer::singleShot(2000, Qt::CoarseTimer, this, [this, finishedRow] { followUp(finishedRow); });
    } else {
        row->statusLabel->setStyleSheet(QStringLiteral("font-size:12px;color:rgba(239,76,79,1);background:transparent;"));
        row->statusLabel->setText(message.isEmpty() ? QStringLiteral("上传失败") : message);
        CUploaderManager::instance()->onLessonUploadFinishedHandle(row->lessonId, row->type, false);
        QTimer::singleShot(200, Qt::PreciseTimer, this, [this, finishedRow] { followUp(finishedRow); });
        YqUploadSeams::trackEvent(QStringLiteral("lotfai"));
    }
    // An open cancel question is closed with the end of the lesson, whichever row it was asked
    // for.
    delete m_popup.data();
    m_popup = nullptr;
}

void ProgressBoard::followUp(ProgressBar* finishedRow)
{
    // The finished row, wherever it stands now; a row the user removed meanwhile is gone already.
    const int index = finishedRow ? m_rows.indexOf(finishedRow) : -1;
    if (index >= 0)
        onUpdateBoard(index);
    // Comes after the removal and runs even when the row was already gone, so the queue goes on.
    // It does nothing if a lesson added meanwhile has started.
    startUpload();
    if (m_rows.isEmpty())
        emit sigUploadAllFinished();
}

// Removes the row at this index from the layout and from m_rows, and takes back its share of the
// height.
void ProgressBoard::onUpdateBoard(int index)
{
    if (QLayoutItem* item = m_rowsLayout->itemAt(index)) {
        // takeAt passes ownership of the layout item to the caller. Deleting the item does not
        // delete its widget, which goes below with the entry of m_rows.
        if (item->widget())
            delete m_rowsLayout->takeAt(index);
    }
    if (m_mainWidget->height() <= 519) {
        m_mainWidget->resize(m_mainWidget->width(), m_mainWidget->height() - 62);
        placeScrollArea();
    }
    if (index >= 0 && index < m_rows.size())
        delete m_rows.takeAt(index);
    if (m_rows.isEmpty())
        emit sigUploadAllFinished();
    emit sigUpdateBoardPos();
}

// Only opens the question; nothing is cancelled until the left button is clicked.
void ProgressBoard::onUploadCanceled(QString lessonId, QString type)
{
    // Open already: brought forward.
    if (m_popup) {
        m_popup->raise();
        m_popup->activateWindow();
        return;
    }
    QWidget* active = QApplication::activeWindow();
    m_popup = new UploadPopup(380, 154, active ? active->parentWidget() : nullptr);
    m_popup->setLabel();
    m_popup->getLabel()->setText(QStringLiteral("确定要取消上传吗？"));
    m_popup->getLeftBt()->setText(QStringLiteral("直接退出"));
    m_popup->getRightBt()->setText(QStringLiteral("继续上传"));
    // Over the window the board belongs to (the lobby), as the lobby's other boxes are.
    m_popup->centreOn(parentWidget());
    connect(m_popup, &UploadPopup::sigRightBtClicked, this, [this] {
        // deleteLater, because this runs inside a signal of the popup itself.
        m_popup->deleteLater();
        m_popup = nullptr;
    });
    // Keeps the lesson's id and type instead of the row, which may be gone by the time of the
    // click. The row is looked up anew, and found stays -1 if there is none.
    connect(m_popup, &UploadPopup::sigLeftBtClicked, this, [this, lessonId, type] {
        int found = -1;
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_rows.at(i)->lessonId == lessonId && m_rows.at(i)->type == type) {
                found = i;
                break;
            }
        }
        // Only the row being uploaded is stopped through the manager; any other goes at once.
        if (found >= 0 && m_uploading && m_rows.at(found) == m_current)
            CUploaderManager::instance()->onUploadBoardCancelUpload();
        else if (found >= 0)
            onUpdateBoard(found);
        if (found >= 0 && m_popup) {
            m_popup->deleteLater();
            m_popup = nullptr;
        }
        emit sigUpdateBoardPos();
        emit sigReportCancelUpload(lessonId, type);
    });
    m_popup->show();
}

// Null while no cancel question is open.
UploadPopup* ProgressBoard::popup() const
{
    return m_popup.data();
}
