#pragma once

#include "yqscreenshot_global.h"

#include <QPointer>
#include <QWidget>

class QPropertyAnimation;
class QScrollArea;
class QVBoxLayout;

/// The side panel of the capture screen: the last tool's configuration widget above, pushed
/// widgets (the undo history) below. Slid out, it lets every mouse event through.
/// GUI thread only.
class YQSCREENSHOT_EXPORT UtilityPanel : public QWidget
{
    Q_OBJECT
public:
    explicit UtilityPanel(QWidget *parent = nullptr);

    QWidget *toolWidget() const;
    void addToolWidget(QWidget *w);
    void pushWidget(QWidget *w);

signals:
    void mouseEnter();
    void mouseLeave();

public slots:
    void toggle();

private:
    QPointer<QWidget> m_toolWidget;
    QScrollArea *m_internalPanel = nullptr;
    QVBoxLayout *m_upLayout = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QPropertyAnimation *m_showAnimation = nullptr;
    QPropertyAnimation *m_hideAnimation = nullptr;
};
