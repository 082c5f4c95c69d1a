/*
 * Declares a widget whose work falls into two halves: choosing a drawing tool, and showing or
 * turning the pages of the current course. The tool half keeps its state in the members here. The
 * course half mostly reads shared state, the coursewareState of CYqYavCore and the current items
 * of CCoursePanel, so its methods look the record up again on each call. A page turn first changes
 * that record, then ChangePageNum refreshes the page box, and pageTurnTail sends the result. A
 * type change goes through setYqlCourseType, which stores the new kind before it emits
 * YqlCourseTypeChanged; OnYqlCourseTypeChanged takes the same arguments and builds the message.
 */
#pragma once
// The whiteboard palette along the bottom of the room windows: ten drawing tools whose choice and
// settings become tool messages, the classroom tool bar's opener, the courseware list's opener,
// the page box and the three course-type buttons. It draws nothing itself: tool choices go out as
// "PALETTE_EVENT" messages, page and courseware changes as "COURSE_EVENT" messages and, in the
// classroom (mode flag set), as room-socket page requests.
#include "YqGlobal.h"

#include <QEvent>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

class CCirclePanel;
class CClearPanel;
class CCoordinatePanel;
class CCoursePanel;
class CEraserPanel;
class CGuidePageWidget;
class CImageButton;
class CLinePanel;
class CPaletteButton;
class CPenPanel;
class CPolygonPanel;
class CTextPanel;
class CToolPanel;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
struct CourseWareForTeacher;
struct CourseWareYql;
struct ExamSettingInfo;
struct MediaInfo;

// Child widgets are mostly held in QPointer, which turns null when the child is deleted, so
// methods test them before use. The raw pointers among the members give no such warning: whoever
// deletes one of those buttons has to clear the pointer too.
class CPaletteWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int paletteType READ paletteType WRITE setPaletteType NOTIFY PaletteTypeChanged)
    Q_PROPERTY(YqGlobal::AnswerState formAnswerStatus READ answerState WRITE setFormAnswerStatus NOTIFY FormAnswerStatusChanged)
public:
    // The values are written out because tool types travel as plain int through the paletteType
    // property, its signal and the button map. Numbering starts at 1, so 0 names no tool.
    enum PaletteType : int {
        Point = 1,
        SelectShape = 2,
        Pen = 3,
        Eraser = 4,
        Polygon = 5,
        Shape = 6,
        Line = 7,
        Coordinate = 8,
        Text = 9,
        Clear = 10,
    };

    CPaletteWidget(bool classroom, QWidget* parent);
    ~CPaletteWidget() override;

    int paletteType() const { return m_paletteType; }
    void setPaletteType(int type);
    // Reads the same int as formAnswerStatus(), cast back to the enum for the property system.
    YqGlobal::AnswerState answerState() const { return YqGlobal::AnswerState(m_formAnswerStatus); }
    void setFormAnswerStatus(YqGlobal::AnswerState state);
    // The answer machine's state as the tool bar shows it (1 idle).
    int formAnswerStatus() const { return m_formAnswerStatus; }
    bool isGroupRoomBtnActive() const { return m_groupRoomActive; }
    bool isVideoPKBtnActive() const { return m_videoPKActive; }
    // Returns the mode flag given to the constructor. It does not ask for the user's role; the
    // course code asks CYqYavCore::isSelfTeacher() for that.
    bool isTeacherPalette() const { return m_classroom; }

    // Window calls.
    void OnExternalKeyPressEvent(QKeyEvent* event);
    void OnkeyPressEvent(QKeyEvent* event);
    void updateResourceBtnStatus(bool selfStudyRoomRunning);
    void OnholderChanged();
    void setToolbarButtonImageVisible();
    void updateRandomSelectionBtnStatus();
    void forceCloseRedPacketDlg();
    void closeToolPanel();
    void updateGroupRoomBtnStatus(bool inRoom);
    void updateSelfStudyRoomBtnStatus(bool inSelfStudyRoom);
    void updateVideoPKBtnStatus(bool active);
    void updateToolBtnMuteStatus(bool enabled);
    void showGuidePage();
    void autoEndGuide();
    void showToolPanel();

    // Course and page operations.
    void setYqlCourseType(int type, bool notify);
    // Status 0 opens the document with this id and shows it; status 1 closes it and falls back to
    // the most recently opened one that is still open.
    void OnCourseWareChange(int status, QString lesHash);
    // Status 0 opens and 1 closes, as for documents, but the fallback after closing is the first
    // open item in list order.
    void OnYqlChange(int status, int stuCoursewareId);
    // Redraws the page box and count from the current record. It does not turn a page, so the
    // record must be changed before the call.
    void ChangePageNum();
    // Pages count from 1; 0 means that there is no record or the course kind is unknown.
    int currCourseNum() const;
    int currCourseMaxNum() const;

    // Looks.
    void UpdateCSS4OutDateBtn();
    void UpdateCSS4NoOutDateBtn();
    void UpdateCSS4CircleBtn();
    void UpdateCSS4LineBtn();
    void UpdateCSS4YqlBtns();

    // The bar's parts, for the room windows' placement and for tests.
    QPushButton* toolButton(int type) const;
    QPushButton* resourceButton() const;
    QPushButton* yqlButton() const;
    QPushButton* pptButton() const;
    QPushButton* draftButton() const;
    QPushButton* lastPageButton() const;
    QPushButton* nextPageButton() const;
    QLineEdit* pageEdit() const;
    QLabel* pageCountLabel() const;
    CImageButton* toolbarButton() const;
    CToolPanel* toolPanel() const;
    CCoursePanel* coursePanel() const;
    CPenPanel* penPanel() const;
    CEraserPanel* eraserPanel() const;
    CLinePanel* linePanel() const;
    CCirclePanel* circlePanel() const;
    CClearPanel* clearPanel() const;
    QWidget* shownHoverPanel() const;
    int draftPageNum() const { return m_draftPageNum; }
    // A page turn by key or arrow button ran less than 500 ms ago.
    bool isTurnLimited() const { return m_turnLimiter.isActive(); }

    static QString arrowUsableStyle();
    static QString arrowBoundStyle();

signals:
    void ShowPalette();
    void sigShowFromAnswer();
    void CoursewareInfoUpdate();
    void sigCoursewareInfoChanged(int type, QVariant id);
    void PaletteTypeChanged(int type);
    void YqlCourseTypeChanged(int type, bool notify = true);
    void sigHidePptBtn();
    void sigShowPptBtn();
    void sendPaletteMessage(QString eventName, QString strJson);
    void sendYqlMessage(QString eventName, QString strJson);
    void FormAnswerStatusChanged(const YqGlobal::AnswerState& state);
    // The reference points at a local variable of onCourseEventChanged, so a receiver has to run
    // directly and copy what it wants to keep.
    void sigMediaPlay(MediaInfo& info);
    void sigGetCurrentPaletteMsg();
    void sigYqlEmpty();
    void sigUserTimer();
    void sigUpdateBtStatus();
    void sigClassroomExamStatusChanged();
    void sigShowCompetitiveAnswer();
    void sigUpdateRandomSelectionBtTip(const QString& tip);
    void sigShowClassroomExamSetting(ExamSettingInfo* pExamSettingInfo, const QStringList& notices);
    void sigMarkKeyPoint();

public slots:
    void OnPaletteEventChanged(QString message);
    void OnColorChanged(QString colour);
    void OnYqlCourseTypeChanged(int type, bool notify = true);
    void OnLastPageClicked();
    void OnNextPageClicked();
    // The page matters for type 2 only; for types 0 and 1 the page comes from the stored record.
    void onCurWhiteboardDataResponse(int type, int page);
    void OnUpdateDraftPageNum(int type, int page);
    void onYqlPageNumUpdate(int pageCount);
    void onFormAnswerStatusChanged(const YqGlobal::AnswerState& state);
    // Does nothing unless an own courseware is current and an answer is pending, so callers may
    // call it before any page or course change.
    void onSendYqlDoAnswer();
    void onCoursePageChanged(int page);
    void onGetCurrentPaletteMsg();
    void onUpdateAnswerBtnStatus();
    void gotoViewYQLAnswer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setupUI();
    void CreatePalettePanels();
    void initStyle();
    void setWidgetSizeAndPolicy(QWidget* widget, int height, int maxWidth, int minWidth);
    bool mouseOnButton(const QPushButton* button) const;
    void OnPaletteTypeChanged(int type);
    void onToolButtonClicked(int type);
    template <typename Panel>
    void relay(Panel* panel, int type);
    void onPanelMessage(int type, const QString& message, bool select);
    void sendPaletteOwnMessage(int type);
    void askPanelMessage(int type);
    QWidget* panelOf(int type) const;
    QString panelColour(int type) const;
    void setToolLook(QPushButton* button, bool current);

    // Course buttons and the courseware list's relay.
    void onResourceBtnClicked();
    void onPptBtnClicked();
    void onDraftBtnClicked();
    void onYqlBtnClicked();
    // The kind says which current item of the course panel to read; the item is taken from the
    // panel, not from the message.
    void onCourseEventChanged(int kind, const QString& message);

    // Page logic helpers.
    CourseWareForTeacher* documentRecord();
    // May return null. The pointer leads into the core or the course panel, and the choice depends
    // on role and lesson stage, so fetch it anew rather than storing it.
    const CourseWareForTeacher* documentRecord() const;
    bool hasCurrentYql() const;
    void setArrow(QPushButton* button, bool usable);
    void setArrows(bool previousUsable, bool nextUsable);
    QVariantMap yqlMessage() const;
    QVariantMap documentMessage(const CourseWareForTeacher& doc, const QString& name) const;
    QVariantMap draftMessage(int page) const;
    void emitCourseMessage(const QVariantMap& message);
    // Takes the message by value because it adds an entry to its own copy.
    void pageTurnTail(QVariantMap message);
    void turnLimited(QKeyEvent* event);
    void placeToolPanel();
    void pageEditKey(QKeyEvent* event);
    void setPageRange(int total);
    void pageEditCommit(const char* how);
    void hoverEvent(QPushButton* button, QWidget* panel, QEvent::Type type);
    void onExamStatusChanged();
    void onAnswerButton();

    int m_paletteType = Pen;
    int m_formAnswerStatus = YqGlobal::AnswerIdle;
    QPointer<QPushButton> m_pointBtn;
    QPointer<QPushButton> m_selectBtn;
    QPointer<CPaletteButton> m_penBtn;
    QPointer<QPushButton> m_eraserBtn;
    QPointer<CPaletteButton> m_polygonBtn;
    QPointer<CPaletteButton> m_circleBtn;
    QPointer<CPaletteButton> m_lineBtn;
    QPointer<CPaletteButton> m_coordinateBtn;
    QPointer<CPaletteButton> m_textBtn;
    QPointer<CPaletteButton> m_clearBtn;
    QPointer<CPenPanel> m_penPanel;
    QPointer<CPolygonPanel> m_polygonPanel;
    QPointer<CLinePanel> m_linePanel;
    QPointer<CCoordinatePanel> m_coordinatePanel;
    QPointer<CTextPanel> m_textPanel;
    QPointer<CClearPanel> m_clearPanel;
    QPointer<CCirclePanel> m_circlePanel;
    QPointer<CEraserPanel> m_eraserPanel;
    QPointer<CCoursePanel> m_coursePanel;
    QPointer<QWidget> m_parent;
    QPushButton* m_currentToolBtn = nullptr;
    QPointer<QWidget> m_shownHoverPanel;
    QMap<int, QPushButton*> m_toolButtons;
    QTimer m_hideTimer;
    QMetaObject::Connection m_hideConnection;
    QTimer m_turnLimiter;
    // Runs from 1 to 100. Page turns also write it to the shared boardPage, which
    // OnYqlCourseTypeChanged sends when the board is chosen, so a turn has to update both.
    int m_draftPageNum = 1;
    int m_pendingTurn = 0;
    CImageButton* m_toolbarBtn = nullptr;
    QPointer<QPushButton> m_resourceBtn;
    QPointer<QPushButton> m_yqlBtn;
    QPointer<QPushButton> m_pptBtn;
    QPointer<QPushButton> m_draftBtn;
    QPointer<CToolPanel> m_toolPanel;
    QPointer<CGuidePageWidget> m_guide;
    QPointer<QPushButton> m_lastPageBtn;
    QPointer<QPushButton> m_nextPageBtn;
    QPointer<QLineEdit> m_pageEdit;
    QPointer<QLabel> m_pageCountLabel;
    // Has no default, so the constructor must set it. The course code makes its CSocketControl
    // calls only when this is true.
    bool m_classroom;
    bool m_groupRoomActive = false;
    bool m_videoPKActive = false;
};
