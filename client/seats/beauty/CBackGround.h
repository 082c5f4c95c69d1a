#pragma once
// The beauty panel's virtual-background page: no background and every background of the beauty
// filter as named thumbnails, and the low-performance mode switch.
#include "FaceUnity.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

class CSwitchButton;
class QHBoxLayout;
class QVBoxLayout;

// The clickable rounded picture of a cell.
class CBackGroundImage : public QLabel
{
    Q_OBJECT
public:
    explicit CBackGroundImage(QWidget* parent = nullptr);
    void setImage(const QString& path);
    const QImage& image() const { return m_image; }

signals:
    void sigClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_image;
};

class CBackGroundBt : public QWidget
{
    Q_OBJECT
public:
    explicit CBackGroundBt(QWidget* parent = nullptr);

    void setName(const QString& name) { m_name = name; }
    QString name() const { return m_name; }
    void setDisplayName(const QString& text);
    QString displayName() const;
    void setFilePath(const QString& path) { m_filePath = path; }
    void setImage(const QString& path);
    void setChecked(bool checked);
    bool isChecked() const;
    CBackGroundImage* picture() const { return m_picture; }
    QLabel* nameLabel() const { return m_label; }

signals:
    void sigBtClicked(QString name, QString path);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CBackGroundImage* m_picture = nullptr;
    QLabel* m_label = nullptr;
    QLabel* m_checkedLabel = nullptr;
    QLabel* m_frame = nullptr;
    QString m_name;
    QString m_filePath;
};

class CBackGround : public QWidget
{
    Q_OBJECT
public:
    explicit CBackGround(QWidget* parent = nullptr);

    // For tests and the owner: the none cell, the background cells in order, the selection,
    // the low-performance switch and the number of thumbnail rows.
    CBackGroundBt* noneCell() const { return m_noneBt; }
    QList<CBackGroundBt*> cells() const { return m_cells; }
    CBackGroundBt* selectedCell() const { return m_selected; }
    CSwitchButton* lowPerformanceSwitch() const { return m_switch; }
    int rowCount() const { return m_rows; }

private:
    void initUi();
    void initStyle();
    void fillContent();
    CBackGroundBt* createBt(const FaceUnity::BundleParam& param);
    void btCheckedState(CBackGroundBt* cell);
    void onBackgroundClicked(CBackGroundBt* cell, const QString& name);
    void onNoneClicked();
    void onModeToggled(bool on);
    void closeRow(QHBoxLayout* row);

    QWidget* m_mainWidget = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    CBackGroundBt* m_selected = nullptr;
    CSwitchButton* m_switch = nullptr;
    CBackGroundBt* m_noneBt = nullptr;
    QList<CBackGroundBt*> m_cells;
    int m_rows = 0;
};
