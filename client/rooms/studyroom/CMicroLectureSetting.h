#pragma once
// The teacher's micro-lecture chooser: the lesson's micro lectures as a grid of tiles, at most
// five ticked, handed to the core's chosen list on Confirm; an empty library shows a tip.
#include "CEmptyExamInfoTip.h"
#include "Request.h"
#include "Response.h"
#include "YqHelpRecords.h"

#include <QVector>
#include <QWidget>

class CMicroLectureItem;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;

// The picture and text shown in place of an empty list: the exam pages' empty tip.
class CEmptyMicroLectureTip : public CEmptyExamInfoTip
{
    Q_OBJECT
public:
    using CEmptyExamInfoTip::CEmptyExamInfoTip;
};

class CMicroLectureSetting : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxSelection = 5;

    explicit CMicroLectureSetting(QWidget* parent = nullptr);

    void getMicroLectureList();
    void loadMicroLecture(const QVector<MicroLecture>& lectures);
    const QVector<MicroLecture>& selection() const { return m_selection; }
    const QList<CMicroLectureItem*>& items() const { return m_items; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* headerButton() const { return m_header; }
    CEmptyMicroLectureTip* emptyTip() const { return m_emptyTip; }
    bool isShowingEmptyTip() const;

public slots:
    void onGetMicroLectureList(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void onItemChecked(MicroLecture lecture, bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setupUI();
    void initItems(const QVector<MicroLecture>& lectures);
    void layoutItems();
    void destroyItems();
    void refuse(CMicroLectureItem* item, const QString& text, int bottom);
    void leave(bool confirm);

    QPushButton* m_confirm = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_header = nullptr;
    QScrollArea* m_scroll = nullptr;
    QStackedLayout* m_stack = nullptr;
    CEmptyMicroLectureTip* m_emptyTip = nullptr;
    QGridLayout* m_grid = nullptr;
    QList<CMicroLectureItem*> m_items;
    QVector<MicroLecture> m_selection;
};
