#pragma once
// The courseware tabs over the courseware area: one tab per opened courseware, moved with the
// courseware. A teacher's palette tells it the course type and the opened items; choosing a tab
// asks the palette to switch (sigSetCoursewareStatus). Least form: it keeps its place and the
// last course type; no tabs are drawn yet.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class CCourseWareItemRadioGroup : public QObject
{
    Q_OBJECT
public:
    CCourseWareItemRadioGroup(QWidget* parentWidget, QObject* parent);

    void moveCoursewareItemGroup(int x, int y);
    void moveCoursewareItemGroup(const QPoint& pos);
    void clearItems();

    QPoint position() const { return m_position; }
    int courseType() const { return m_courseType; }

public slots:
    void onCourseTypeChanged(int type);
    void onCoursewareInfoChanged(int type, QVariant id);

signals:
    // type 0 or 1: a document (value: its id as text); 4: a YQL page (value: its number).
    void sigSetCoursewareStatus(int type, int id, QVariant value);

private:
    QPointer<QWidget> m_parentWidget;
    QPoint m_position;
    int m_courseType = -1;
};
