#pragma once
// An event watcher some widgets carry; it has nothing to do on this platform.
#include <QObject>
#include <QPointer>
#include <QWidget>

class CWatchUpdateObject : public QObject
{
    Q_OBJECT
public:
    CWatchUpdateObject(QWidget* widget, QObject* parent);

    void addWatchObject(QObject* object);
    void addWatchObjectWithoutQtVersion(QObject* object);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_widget;
};
