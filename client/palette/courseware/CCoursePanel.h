#pragma once
// The pop-up list of the lesson's coursewares above the palette's resource button: own
// interactive coursewares, documents and media files, one row each. A chosen row is kept as the
// panel's current record and reported by CourseEventChanged. The rows are read from the core's
// lists; the panel also writes page numbers into those lists for the palette's navigation.
#include "YqCourseware.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

// `text` when it is narrower than `width` in `font`, else elided on the right to `width`.
QString GetElidedText(QFont font, QString text, int width);

// The blue "converting" tag of a media row.
class CAvConvertPanel : public QLabel
{
    Q_OBJECT
public:
    explicit CAvConvertPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CCourseItem : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(int courseType READ courseType WRITE setCourseType)
    Q_PROPERTY(QString id READ itemId WRITE setItemId)
public:
    // 0 PPT, 1 PDF, 2 MP3, 3 MP4, 4 own courseware, 5 other file.
    explicit CCourseItem(QWidget* parent = nullptr);

    void setupUI();
    void setConvertPanelFlag(bool converting);
    bool isConverting() const { return m_converting; }
    int courseType() const { return m_courseType; }
    void setCourseType(int type) { m_courseType = type; }
    QString itemId() const { return m_id; }
    void setItemId(const QString& id) { m_id = id; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QLabel* nameArea() const { return m_nameArea; }
    CAvConvertPanel* convertTag() const { return m_convertTag; }
    QPushButton* iconButton() const { return m_icon; }

    static QString iconPath(int courseType);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_courseType = 5;
    QString m_id;
    QString m_name;
    bool m_converting = false;
    QPushButton* m_icon = nullptr;
    QLabel* m_nameArea = nullptr;
    CAvConvertPanel* m_convertTag = nullptr;
};

class CCoursePanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int m_dwCoureWareNum READ courseWareNum)
public:
    static constexpr int kWidth = 235;
    static constexpr int kRowHeight = 40;
    static constexpr int kHeaderHeight = 33;
    static constexpr int kMaxHeight = 345;

    explicit CCoursePanel(QWidget* parent);

    // Shows the panel 10 px above `button` (building or rebuilding the rows first when needed)
    // or hides it; `parent` is not used.
    void OnPanelShow(QWidget* button, QWidget* parent, bool show, QWidget* filter);
    void setupUI();
    void updateCourseWareNum();
    void changePanelSize();
    void GetCourseWareItemById(int kind, QString id);
    void GetCourseWareAVItemById(int kind, QString id);
    void setCurrentYqlItem(QString id);
    void UpdatePageNum(CourseWareForTeacher& record);
    void updateCourseCurrentPage(int kind, const QString& id, int page);
    void updateCourseCurrentPage(int kind, int id, int page);

    int courseWareNum() const { return m_courseWareNum; }
    const QList<QPointer<CCourseItem>>& items() const { return m_items; }

    CourseWareForTeacher currentDocument;
    CourseWareYql currentYql;
    CourseWareVideo currentMedia;

    // Kind of a document row from its name: 1 PDF, 0 PPT, 5 other.
    static int documentKind(const QString& name);
    // Kind of a media row from its file name: 3 MP4, 2 MP3, 5 other.
    static int mediaKind(const QString& name);

public slots:
    void onCourseVideoStatusChanged();

signals:
    void CourseEventChanged(int kind, QString message);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void clearContent();
    QLabel* addHeader(const QString& text);
    CCourseItem* addRow(const QString& name, const QString& id, int kind, bool converting);
    void onYqlClicked(CCourseItem* item);
    void onDocumentClicked(CCourseItem* item);
    void onMediaClicked(CCourseItem* item);
    // What the rows were built from, to see at the next show whether the lists changed.
    QString listsSignature() const;

    int m_courseWareNum = 0;
    QList<QPointer<CCourseItem>> m_items;
    QPointer<QScrollArea> m_scrollArea;
    QPointer<QWidget> m_centerWidget;
    QVBoxLayout* m_contentLayout = nullptr;
    QVBoxLayout* m_panelLayout = nullptr;
    QString m_builtFrom;
};
