#pragma once
// The frame both full-screen classroom windows share: a frameless window of the size the core's
// layout metrics give, centred on the primary screen, two background layers that follow the
// application theme, and a title bar with a back button on the left and minimise and close on the
// right. It owns the close confirmation and the signal through which a classroom window asks the
// application controller to be left. Abstract: the derived window builds the rest. GUI thread.
#include <QMainWindow>

class QLabel;
class QPushButton;

class CDovivavBaseWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit CDovivavBaseWindow(QWidget* parent = nullptr);
    ~CDovivavBaseWindow() override;

    QWidget* backgroundWidget() const { return m_backgroundWidget; }
    QWidget* titleBarWidget() const { return m_titleBarWidget; }

public slots:
    // The application controller and the hub reach these by name through the meta-object.
    // Called after the primary screen's available area changed and the core's metrics were
    // recomputed.
    virtual void screenAvailableGeometryChanged();
    // Restacks the window's floating tool windows.
    virtual void processWidgetLevel() = 0;
    // Where courseware audio and video players are opened.
    virtual QWidget* getRECNativeWidget() const = 0;

signals:
    // bQuitApp: quit the application instead of returning to the lobby; bLessonEnd: reload the
    // lobby page; bLogout: sign the user out in the lobby.
    void sigQuitClassroom(bool bQuitApp, bool bLessonEnd, bool bLogout);
    // Messages of the courseware media players for the window's courseware page.
    void sigSendJsMessageToWebView(const QString& name, const QString& json);
    void sigSendMicroVideoJsMessageToWebView(const QString& name, const QString& json);

protected slots:
    // Builds the frame; derived windows call this first, then add their own widgets.
    virtual void initUI();
    virtual void initData();
    // Called last by onAppThemeColorChanged so a derived window restyles its own widgets.
    virtual void appThemeColorChanged();
    virtual void onAppThemeColorChanged();
    virtual void onBtBackClicked();
    virtual void onBtMinimizeClicked();
    virtual void onBtCloseClicked();
    virtual void onConfirmQuitClassroom();

protected:
    // Forgets the lesson's courseware record: kind, page, lists, ids and pending flags.
    static void resetCourseInfoState();
    // With the server's whiteboard switch on, the pages' no-callback whiteboard data goes through
    // the forward emitter: the lesson's set-up drops what an earlier lesson left and starts it, the
    // lesson's end stops it and drops what is left. @p who names the window in the log.
    static void startWhiteboardForwarding(const char* who);
    static void endWhiteboardForwarding(const char* who);

    QWidget* m_backgroundWidget = nullptr;
    QWidget* m_backgroundImageWidget = nullptr;
    QPushButton* m_btBack = nullptr;
    QWidget* m_titleSpacer = nullptr;
    QPushButton* m_btMinimize = nullptr;
    QPushButton* m_btClose = nullptr;
    QWidget* m_titleBarWidget = nullptr;
    short m_titleBarHeight = 40;
    QLabel* m_titleSeparator = nullptr;
};
