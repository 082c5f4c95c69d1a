#pragma once
// The pre-class device check window. Automatic (the lobby, before a lesson): every detection in
// a fixed order by role, then a summary that enters the lesson after 5 s when all is well, and
// repairs or repeats otherwise. By hand (the system menu): the button column picks a detection,
// each ends on its result page. Every way out deletes the engine and emits
// sigCloseDeviceDetect(); the opener deletes the window.
#include "CProClassDetection.h"

#include <QList>
#include <QWidget>

class CCommonComboBox;
class CDeviceDetectButtonGroup;
class CRequestGuard;
class CDrawingBoardWidget;
class CSpeakerSlider;
class QLabel;
class QMovie;
class QPushButton;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

class CDeviceDetectWidget : public QWidget
{
    Q_OBJECT
public:
    CDeviceDetectWidget(bool bAutoDetection, bool bDovivavg, QWidget* parent);
    ~CDeviceDetectWidget() override;

    void quitDetection();

    static QString getAllResultText(DetectionType dType, DetectionResult dResult);
    static QString getSolutionText(DetectionType dType);

    // For the program's start-up: the check the lobby and the system menu open.
    static QWidget* create(bool bAutoDetection, bool bDovivavg, QWidget* opener);

    CProClassDetection* engine() const { return m_engine; }
    DetectionType currentDetection() const { return curDetectionType; }
    QList<DetectionType> queue() const { return detectionQueue; }

signals:
    void sigCloseDeviceDetect();

protected slots:
    void onDeviceBtClicked(DetectionType dType);
    void onDetectionInitFinished();
    void onDetectionFinished(DetectionType dType, DetectionResult dResult);
    void onMicVolume(int volume);
    void onCamareImage(const QImage& image);
    void onBtSelectWellClicked();
    void onBtSelectProblemClicked();
    void onBtItemDetectAgainClicked();
    void onBtItemDetectSolutionClicked();
    void onAllResultWidgetBtSolutionClicked();
    void onEnterTimeout();
    void onAllResultBtFixedClicked();
    void onAllResultBtAgainClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createDetectionWidget();
    void createDetectionMicWidget();
    void createDetectionLoudspeakerWidget();
    void createDetectionCameraWidget();
    void createDetectionHandwritingWidget();
    void createItemResultWidget();
    void createAllResultMainWidget();
    void initMicrophoneCombo();
    void initSpeakerCombo();
    void initCameraCombo();
    void showSolutionTips(const QString& text, QWidget* anchor);

    QList<DetectionType> fullQueue() const;
    void closeCheck();
    void userVerdict(DetectionResult dResult);
    void showItemResult(DetectionType dType, DetectionResult dResult);
    void clearSummary();
    void leaveDetectionToRunAgain();
    CCommonComboBox* createCombo(QWidget* parent, int mediaType);
    void fillCombo(CCommonComboBox* combo, int mediaType);
    QLabel* caption(const QString& text, QWidget* parent);
    // A right-hand page with its title and subtitle; the layout for what follows them.
    QVBoxLayout* createPage(const QString& name, QWidget*& page, QLabel*& title, QLabel*& subtitle);
    // The detection page grows around its middle when its panel and choice row need more height.
    void fitDetectionPage();

    bool bAutoDetection = false;
    bool bDovivavg = false;
    DetectionType curDetectionType = DetectionHandwriting;
    QList<DetectionType> detectionQueue;
    CProClassDetection* m_engine = nullptr;
    CDeviceDetectButtonGroup* m_buttons = nullptr;

    QWidget* m_mainWidget = nullptr;
    QWidget* m_rightWidget = nullptr;
    QWidget* m_summaryContainer = nullptr;
    QPushButton* m_closeButton = nullptr;
    QLabel* m_animation = nullptr;
    QMovie* m_movie = nullptr;
    QLabel* m_devicePicture = nullptr;

    QWidget* m_detectionPage = nullptr;
    QLabel* m_detectionTitle = nullptr;
    QLabel* m_detectionSubtitle = nullptr;
    QStackedWidget* m_panels = nullptr;
    QWidget* m_choiceRow = nullptr;
    QPushButton* m_wellButton = nullptr;
    QPushButton* m_problemButton = nullptr;
    // The verdicts and the steps that move the check on: they take each other's place, so one
    // press is over before the next page's buttons take presses.
    CRequestGuard* m_stepGuard = nullptr;

    QWidget* m_micPanel = nullptr;
    QList<QLabel*> m_volumeBars;
    CCommonComboBox* m_micCombo = nullptr;
    CSpeakerSlider* m_micSlider = nullptr;
    QWidget* m_speakerPanel = nullptr;
    CCommonComboBox* m_speakerCombo = nullptr;
    CSpeakerSlider* m_speakerSlider = nullptr;
    QWidget* m_cameraPanel = nullptr;
    QLabel* m_cameraImage = nullptr;
    CCommonComboBox* m_cameraCombo = nullptr;
    QWidget* m_tabletPanel = nullptr;
    CDrawingBoardWidget* m_drawingBoard = nullptr;

    QWidget* m_itemResultPage = nullptr;
    QLabel* m_itemTitle = nullptr;
    QLabel* m_itemSubtitle = nullptr;
    QPushButton* m_itemSolution = nullptr;

    QWidget* m_summaryPage = nullptr;
    QPushButton* m_enterButton = nullptr;
    int m_countdown = 5;
    QTimer* m_countdownTimer = nullptr;
};
