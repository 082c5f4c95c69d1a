#pragma once
// The beauty panel's sticker page: the recently used stickers, every sticker of the beauty filter
// in a grid, an animated preview on hover; a click applies the sticker.
#include "FaceUnity.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QMovie;
class QPushButton;
class QVBoxLayout;

class CStikerBt : public QWidget
{
    Q_OBJECT
public:
    explicit CStikerBt(QWidget* parent = nullptr);

    // Shows the preview image scaled into the cell.
    void updateImage();
    void setChecked(bool checked);
    bool isChecked() const;
    QLabel* imageLabel() const { return label; }

    QString name;
    QString bundlePath;
    QString iconPath;
    QString gifPath;
    QString caption;

signals:
    void sigBtClicked(QString name);
    void sigShowMovie(QString path);
    void sigHideMovie();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* label = nullptr;
    QLabel* checkedLabel = nullptr;
};

class CStikerPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CStikerPanel(QWidget* parent = nullptr);
    ~CStikerPanel() override;

    // For the panel's owner and tests: the recent cells (newest first), the cell showing the
    // selection, the grid's cells in order, the "all" label, the no-sticker button and the preview.
    QList<CStikerBt*> recentCells() const { return recentBts; }
    CStikerBt* checkedCell() const { return checkedBt; }
    QList<CStikerBt*> gridCells() const { return gridBts; }
    QLabel* allLabel() const { return allStickerLabel; }
    QLabel* recentTitleLabel() const { return recentLabel; }
    QPushButton* noStickerButton() const { return nullButton; }
    QLabel* previewLabel() const { return movieLabel; }
    // Grid rows (each a horizontal layout of cells).
    int gridRowCount() const;

private:
    void initLayout();
    void initUi();
    void initStyle();
    void fillContent();
    CStikerBt* createBt(const FaceUnity::BundleParam& param);
    void btCheckedState(CStikerBt* cell);
    bool IfRecentHasName(const QString& name) const;
    void recentLayoutAddBt(CStikerBt* cell, const QString& name);
    void createRecent();
    void moviePos(CStikerBt* cell);
    void showGif(const QString& path);
    void hideGif();
    void onCellClicked(CStikerBt* cell, const QString& name);
    void onNoStickerClicked();
    void closeGridRow(QHBoxLayout* row);

    QLabel* recentLabel = nullptr;
    QLabel* allStickerLabel = nullptr;
    QPushButton* nullButton = nullptr;
    QHBoxLayout* recentLayout = nullptr;
    QVBoxLayout* contentLayout = nullptr;
    QVBoxLayout* gridLayout = nullptr;
    QWidget* mainWidget = nullptr;
    QList<CStikerBt*> recentBts;
    CStikerBt* checkedBt = nullptr;
    QList<CStikerBt*> gridBts;
    QLabel* movieLabel = nullptr;
    QMovie* movie = nullptr;
    QString curStickerName;
};
