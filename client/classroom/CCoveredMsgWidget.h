#pragma once
// The covering overlay over the classroom window: states that block the lesson (too early, login
// expired, lesson ended, no network, loading failed, entering, reconnecting, going to the group
// room). Kinds 1 to 5 are final: once one is shown every later request is ignored, hiding
// included. Shown through the window's showCoveredMsgWidget, wrapped so that it follows the
// window's hide, show and minimise. GUI thread.
#include <QPointer>
#include <QWidget>

class CSmoothImageLabel;
class QHBoxLayout;
class QLabel;
class QMovie;
class QPushButton;

class CCoveredMsgWidget : public QWidget
{
    Q_OBJECT
public:
    enum WidgetType : int {
        Hide = 0,
        TooEarly = 1,
        LoginExpired = 2,
        ChosenLessonEnded = 3,
        LessonEnded = 4,
        LessonEndAnimation = 5,
        NoNetwork = 6,
        LoadFailed = 7,
        Reconnecting = 8,
        EnteringClassroom = 9,
        GoingToGroupRoom = 10,
    };
    Q_ENUM(WidgetType)

    explicit CCoveredMsgWidget(QWidget* parent);

    // text: the reconnecting and group-room kinds' line (empty for their default text).
    void showWidget(CCoveredMsgWidget::WidgetType type, const QString& text);
    // Lays the overlay over the classroom window: below its title bar unless as tall as it.
    void posChange();
    void appThemeColorChanged();

    WidgetType currentType() const { return m_type; }
    static bool isFinal(int type) { return type >= TooEarly && type <= LessonEndAnimation; }

signals:
    void sigRefreshClass();
    void sigQuitClass();
    void sigReLogin();
    void sigBack();

private:
    void createTextWidget();
    void createAnimationWidget();
    void showTextView(const QString& picture, const QString& title, const QString& subtitle);
    void playAnimation(const QString& file, const QSize& size);

    WidgetType m_type = Hide;
    QPointer<QWidget> m_window;
    QWidget* m_mainBgWidget = nullptr;
    QHBoxLayout* m_bgLayout = nullptr;
    QPushButton* m_btBack = nullptr;

    QWidget* m_textWidget = nullptr;
    QLabel* m_pictureLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_subtitleLabel = nullptr;
    QPushButton* m_btLeft = nullptr;
    QLabel* m_spacerLabel = nullptr;
    QPushButton* m_btRight = nullptr;

    QWidget* m_animationWidget = nullptr;
    CSmoothImageLabel* m_animationLabel = nullptr;
    QMovie* m_movie = nullptr;
    QLabel* m_textLabel = nullptr;
    QWidget* m_buttonRow = nullptr;
    QPushButton* m_btAnimation = nullptr;

    friend class ClassroomOverlaysTest;
};
