#pragma once
// Pictures of a lesson's key moments for the lesson report: students on stage first seen on
// camera, the teacher's praise landing. Least form: the object the teacher's window keeps; the
// grabbing, uploading and reporting come with the key-moment work.
#include <QObject>
#include <QString>
#include <QStringList>

class CDovivavMainWindow;

class CWonderfulMoment : public QObject
{
    Q_OBJECT
public:
    struct ShotInfo {
        QString kind; // "ON_TABLE", "ON_WALL", "PRAISE"
        QStringList studentIds;
        QStringList studentNames;
    };

    explicit CWonderfulMoment(CDovivavMainWindow* window);

    CDovivavMainWindow* window() const { return m_window; }

private:
    CDovivavMainWindow* m_window;
};
