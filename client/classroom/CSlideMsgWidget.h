#pragma once
// The sliding notice at the lower left of the courseware area: network quality, call trouble,
// help, answer time exceeded. Shown through the window's showSlideMsgWidget.
#include <QWidget>

class CSlideMsgWidget : public QWidget
{
    Q_OBJECT
public:
    enum WidgetType : int {
        Hide = 0,
        NetworkPoor = 1,
        NetworkFair = 2,
        CallTrouble = 3,
        DeviceTrouble = 4,
        ConnectHelp = 5,
        AnswerTimeExceeded = 6,
        YqlAnswerTimeExceeded = 7,
    };
    Q_ENUM(WidgetType)

    explicit CSlideMsgWidget(QWidget* parent);

signals:
    void sigRefreshClass();
    void sigHelp();
    void sigEndYQLQuestion();
    void sigGotoViewYQLAnswer();
};
