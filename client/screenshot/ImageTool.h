#pragma once
// The chat picture viewer: the picture over the dimmed screen, zoomed, rotated, dragged and
// downloaded from its tool bar; a click beside the picture closes it.
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QWidget>

#include <functional>

class QLabel;
class ToolButtens;

namespace YqYavCore {
struct Request;
struct Response;
} // namespace YqYavCore

class ImageTool : public QWidget
{
    Q_OBJECT
public:
    explicit ImageTool(QWidget* parent);
    ~ImageTool() override;

    // Loads an http or https picture; any other URL shows the load failure.
    void loadImage(const QString& url);
    void toolShow();
    void toolHide();

    // What the viewer's owner and tests read.
    QLabel* imageLabel() const { return m_imageLabel; }
    ToolButtens* toolButtens() const { return m_toolButtens; }
    int rotateCount() const { return m_rotateCount; }
    QSize baseSize() const { return QSize(m_baseWidth, m_baseHeight); }

    // Asks for the download's file name: (parent, caption, proposed name, filter, chosen filter).
    using SaveNameAsker = std::function<QString(QWidget*, const QString&, const QString&, const QString&, QString*)>;
    // Replaces the file dialog; an empty function restores it.
    static void setSaveNameAsker(SaveNameAsker asker);
    // @p name with the suffix of @p filter ("*.png" → ".png") when it has none.
    static QString withFilterSuffix(const QString& name, const QString& filter);

signals:
    void sigDeleteImageTool();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

protected slots:
    void onToolMinus();
    void onToolPlus();
    void onRecover();
    void onToolCenter();
    void onToolLeft();
    void onToolRight();
    void onToolDownload();
    void onDownloadScreenshotImageUrlFinished(const YqYavCore::Request& request, const YqYavCore::Response& response);

private:
    void rotateLabel(int count);
    void showScaled();
    void showLater();
    void loadFailed(const QString& message);

    QLabel* m_imageLabel = nullptr;
    ToolButtens* m_toolButtens = nullptr;
    int m_baseWidth = 0;
    int m_baseHeight = 0;
    QSize m_curSize;
    QPoint m_dragOffset;
    QPoint m_labelPressPos;
    QPixmap m_shownPixmap;
    QPixmap m_sourcePixmap;
    int m_rotateCount = 100;
};
