#pragma once
// The floating strip of the students in real-time voice: one voice head tile each, with its
// volume meter. It hugs the right edge of the courseware column, retracts to a tab, drags up and
// down, and for the class holder of a started lesson offers "下麦" for everyone. It owns the
// records its tiles show. The roster's tiles come through RealTimeVoiceSeams, as the roster
// library sits above this one. GUI thread only.
#include "YqUserInfo.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>

class QLabel;
class QPropertyAnimation;
class QPushButton;

class CRealTimeVoiceWidget : public QWidget
{
    Q_OBJECT
public:
    // @p studentList is the roster (a CStudentListWidget), passed on to every tile; may be null.
    CRealTimeVoiceWidget(QWidget* studentList, QWidget* parent);
    ~CRealTimeVoiceWidget() override;

    void openRTVoice(const QList<YqSimpleUserInfo>& users);
    void closeRTVoice(const QList<YqSimpleUserInfo>& users);
    // Removes every tile, without any request.
    void closeAllRTVoice();
    void setAudioVolumeIndication(const QString& userId, int volume);
    void getLianMaiUserInfos(QList<YqUserInfo>& out);
    QWidget* getStudentHeadItemByUserId(const QString& userId) const;
    bool isExpandView() const;
    QRect getRetractGlobalRect() const;
    void appThemeColorChanged();
    void lessonStateChange();

    // Read-outs.
    int expandedWidth() const { return m_expandedWidth; }
    QList<QWidget*> headItems() const;
    QWidget* content() const { return m_content; }
    QPushButton* closeAllButton() const { return m_closeAllButton; }
    QPushButton* stretchButton() const { return m_stretchButton; }
    QPoint offset() const { return m_offset; }

public slots:
    void onMainWindowPosChange(int mainGlobalPosX, int mainGlobalPosY);
    void onCloseAllVoiceClicked();
    void onBtStretchClicked();
    void onStretchWindow();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    struct Voice {
        std::unique_ptr<YqUserInfo> record;
        QWidget* item = nullptr;
    };

    void updateStretchBt();
    void layoutStudentHeadItem();
    void placeAtOffset();
    // The own user may operate the class: only then does the panel ask for microphones.
    static bool mayOperate();
    int indexOf(const QString& userId) const;

    bool m_dragging = false;
    bool m_toolWindow = false;
    int m_pressGlobalY = 0;
    int m_expandedWidth = 392;
    int m_bottomMargin = 70;
    QPoint m_pressOffset{-1, -1};
    QPoint m_lastParentPos;
    QWidget* m_content = nullptr;
    QPushButton* m_closeAllButton = nullptr;
    QPushButton* m_stretchButton = nullptr;
    QLabel* m_separator = nullptr;
    QLabel* m_retractedIcon = nullptr;
    QLabel* m_expandedIcon = nullptr;
    QLabel* m_greenDot = nullptr;
    QLabel* m_tabLabel = nullptr;
    QPoint m_offset;
    QPointer<QWidget> m_parentWindow;
    QPointer<QWidget> m_studentList;
    QPropertyAnimation* m_sizeAnimation = nullptr;
    std::vector<Voice> m_voices;
    int m_lastContentWidth = 0;
};
