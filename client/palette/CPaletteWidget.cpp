/*
 * Drives the whiteboard's tool strip: drawing tools on the left, tool bar, page and courseware
 * buttons on the right, and one option panel per configurable tool that opens on hover. A tool
 * choice comes from a button or from a panel and ends in OnPaletteEventChanged, which emits the
 * message for the whiteboard. m_paletteType and m_currentToolBtn hold the choice between calls.
 * Arrow keys, page buttons and the page box share one rate limiter for turning pages. The event
 * filter ties the parts together, so buttons, panels and page box must exist before the
 * constructor installs it.
 */
#include "CPaletteWidget.h"

#include "CAnswerMachineManager.h"
#include "CCirclePanel.h"
#include "CClearPanel.h"
#include "CCoordinatePanel.h"
#include "CCoursePanel.h"
#include "CEraserPanel.h"
#include "CGroupRoomManager.h"
#include "CGuidePageWidget.h"
#include "CImageButton.h"
#include "CLinePanel.h"
#include "CPaletteButton.h"
#include "CPenPanel.h"
#include "CPolygonPanel.h"
#include "CSocketControl.h"
#include "CStudyRoomManager.h"
#include "CTextPanel.h"
#include "CToastMessage.h"
#include "CToolPanel.h"
#include "CVideoPKManager.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "PaletteToolMessage.h"
#include "YqTrackAgent.h"

#include <QCursor>
#include <QDebug>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// One row per tool button, tying the type used as key throughout this class to its icon and
// tracking id.
struct ToolSpec {
    int type;
    ushort glyph;
    const char* trackId; // null: no tracking event
};

// The row order is the left-to-right button order, because setupUI adds the buttons while it walks
// this table. A new tool with an option panel also needs its case in panelOf, askPanelMessage and
// the hover dispatch.
const ToolSpec kTools[] = {
    {CPaletteWidget::Point, 0xE6E1, "racho"},      {CPaletteWidget::SelectShape, 0xE6DE, "radra"},
    {CPaletteWidget::Pen, 0xE6DA, "radw"},         {CPaletteWidget::Eraser, 0xE69C, "raru"},
    {CPaletteWidget::Polygon, 0xE6DC, "rapg"},     {CPaletteWidget::Shape, 0xE634, "raci"},
    {CPaletteWidget::Line, 0xE635, "ral"},         {CPaletteWidget::Coordinate, 0xE6E0, "raco"},
    {CPaletteWidget::Text, 0xE6D8, "ratt"},        {CPaletteWidget::Clear, 0xE63D, nullptr},
};

// Linear search by type. A type without a row gives null, so a caller must know the type is listed
// before it reads the result.
const ToolSpec* toolSpec(int type)
{
    for (const ToolSpec& spec : kTools)
        if (spec.type == type)
            return &spec;
    return nullptr;
}

// A null id, as in the Clear row, sends nothing.
void track(const char* eventId)
{
    if (eventId)
        YqTrackAgent::instance()->onEventTriger4NormalType(QLatin1String(eventId), QStringLiteral("0090"));
}

// These three tools get a plain QPushButton in setupUI, which has no colour to set, so
// OnColorChanged drops colours while one of them is in force.
bool withoutColourMark(int type)
{
    return type == CPaletteWidget::Point || type == CPaletteWidget::SelectShape || type == CPaletteWidget::Eraser;
}

} // namespace

// The parent is kept in m_parent because the option panels become its children, not this widget's.
// A child widget is clipped to its parent, so inside the strip the panels could not open above it.
CPaletteWidget::CPaletteWidget(bool classroom, QWidget* parent)
    : QWidget(parent)
    , m_parent(parent)
    , m_classroom(classroom)
{
    // Must come first: everything below connects to, or installs filters on, widgets made here.
    setupUI();
    initStyle();

    if (m_classroom) {
        // The two string-based connections are matched by name at run time. Renaming a slot or
        // changing its parameters still compiles, but the connection then fails with a runtime
        // warning.
        CSocketControl* socket = CSocketControl::instance();
        connect(socket, SIGNAL(sigGetSliderPangeNum(int, int)), this, SLOT(onCurWhiteboardDataResponse(int, int)));
        connect(socket, SIGNAL(slgUpdateDraftPageNum(int, int)), this, SLOT(OnUpdateDraftPageNum(int, int)));
        connect(socket, &CSocketControl::sigCourseVideoStatusChanged, this, [this] {
            if (m_coursePanel)
                m_coursePanel->onCourseVideoStatusChanged();
        });
    }

    // data() hands relay a raw pointer, from which the compiler can deduce the panel class; it
    // cannot deduce it from the smart pointer itself.
    relay(m_penPanel.data(), Pen);
    relay(m_polygonPanel.data(), Polygon);
    relay(m_linePanel.data(), Line);
    relay(m_coordinatePanel.data(), Coordinate);
    relay(m_textPanel.data(), Text);
    relay(m_clearPanel.data(), Clear);
    relay(m_circlePanel.data(), Shape);
    relay(m_eraserPanel.data(), Eraser);
    // The timer repeats, but its own timeout stops it, so each start gives one closed window
    // during which isActive() is true. turnLimited relies on that.
    m_turnLimiter.setSingleShot(false);
    connect(&m_turnLimiter, &QTimer::timeout, &m_turnLimiter, &QTimer::stop);
    m_hideTimer.setSingleShot(true);

    connect(m_coursePanel, &CCoursePanel::CourseEventChanged, this, &CPaletteWidget::onCourseEventChanged);

    connect(m_penPanel, &CPenPanel::ColorChanged, this, &CPaletteWidget::OnColorChanged);
    // This widget listens to its own signals here: emitting the signal is what runs the handler
    // that updates the state, so removing the connection would leave the emitters without effect.
    connect(this, &CPaletteWidget::YqlCourseTypeChanged, this, &CPaletteWidget::OnYqlCourseTypeChanged);
    connect(this, &CPaletteWidget::FormAnswerStatusChanged, this, &CPaletteWidget::onFormAnswerStatusChanged);
    connect(m_polygonPanel, &CPolygonPanel::ColorChanged, this, &CPaletteWidget::OnColorChanged);
    connect(m_linePanel, &CLinePanel::ColorChanged, this, &CPaletteWidget::OnColorChanged);
    connect(m_coordinatePanel, &CCoordinatePanel::ColorChanged, this, &CPaletteWidget::OnColorChanged);
    connect(m_textPanel, &CTextPanel::ColorChanged, this, &CPaletteWidget::OnColorChanged);
    connect(m_circlePanel, &CCirclePanel::ColorChanged, this, &CPaletteWidget::OnColorChanged);

    // The page buttons act as arrow keys, so they share the limiter and the tracking with the
    // keyboard. The event lives on the stack, which is enough because turnLimited uses it before
    // returning.
    connect(m_lastPageBtn, &QPushButton::clicked, this, [this] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), false, 1);
        turnLimited(&key);
    });
    connect(m_nextPageBtn, &QPushButton::clicked, this, [this] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), false, 1);
        turnLimited(&key);
    });
    connect(m_toolbarBtn, &QPushButton::clicked, this, &CPaletteWidget::showToolPanel);
    connect(m_resourceBtn, &QPushButton::clicked, this, &CPaletteWidget::onResourceBtnClicked);
    connect(m_pptBtn, &QPushButton::clicked, this, &CPaletteWidget::onPptBtnClicked);
    connect(m_draftBtn, &QPushButton::clicked, this, &CPaletteWidget::onDraftBtnClicked);
    connect(m_yqlBtn, &QPushButton::clicked, this, &CPaletteWidget::onYqlBtnClicked);

    connect(this, &CPaletteWidget::sigHidePptBtn, this, [this] {
        if (m_pptBtn)
            m_pptBtn->hide();
        UpdateCSS4YqlBtns();
    });
    connect(this, &CPaletteWidget::sigShowPptBtn, this, [this] {
        if (m_pptBtn)
            m_pptBtn->show();
        UpdateCSS4YqlBtns();
    });

    connect(m_toolPanel, &CToolPanel::sigUserTimer, this, &CPaletteWidget::sigUserTimer);
    connect(m_toolPanel, &CToolPanel::sigShowCompetitiveAnswer, this, &CPaletteWidget::sigShowCompetitiveAnswer);
    // The handler runs inside the panel's own emit, so onAnswerButton may already have closed the
    // panel when that emit returns.
    connect(m_toolPanel, &CToolPanel::sigShowFromAnswer, this, &CPaletteWidget::onAnswerButton, Qt::DirectConnection);
    connect(m_toolPanel, &CToolPanel::sigMarkKeyPoint, this, &CPaletteWidget::sigMarkKeyPoint);
    connect(this, &CPaletteWidget::sigUpdateBtStatus, m_toolPanel, &CToolPanel::onUpdateBtStatus);
    connect(this, &CPaletteWidget::sigClassroomExamStatusChanged, this, &CPaletteWidget::onExamStatusChanged,
            Qt::DirectConnection);

    // Tool buttons and panels are filtered for pointer enter and leave, the page box for its keys
    // and loss of focus. The tool panel got its filter in setupUI.
    for (QPushButton* button : qAsConst(m_toolButtons))
        button->installEventFilter(this);
    m_pageEdit->installEventFilter(this);
    for (QWidget* panel : {static_cast<QWidget*>(m_penPanel), static_cast<QWidget*>(m_polygonPanel),
                           static_cast<QWidget*>(m_linePanel), static_cast<QWidget*>(m_coordinatePanel),
                           static_cast<QWidget*>(m_textPanel), static_cast<QWidget*>(m_clearPanel),
                           static_cast<QWidget*>(m_circlePanel), static_cast<QWidget*>(m_eraserPanel),
                           static_cast<QWidget*>(m_coursePanel)})
        panel->installEventFilter(this);
}

// The guide is created on the classroom window, not on this widget, so destroying the children
// here does not reach it. deleteLater leaves the deletion to the event loop.
CPaletteWidget::~CPaletteWidget()
{
    if (m_guide)
        m_guide->deleteLater();
}

// A minWidth of -1 leaves the widget's minimum width as it was. The width may grow up to maxWidth,
// while the height is pinned and the vertical size hint ignored.
void CPaletteWidget::setWidgetSizeAndPolicy(QWidget* widget, int height, int maxWidth, int minWidth)
{
    if (!widget)
        return;
    widget->setFixedHeight(height);
    widget->setMaximumWidth(maxWidth);
    if (minWidth != -1)
        widget->setMinimumWidth(minWidth);
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
}

// Tests the live cursor position in the button's own coordinates, so the answer does not depend on
// which widget received the event. It looks at the rectangle alone: a hidden or covered button can
// still give true. Null gives false.
bool CPaletteWidget::mouseOnButton(const QPushButton* button) const
{
    return button && button->rect().contains(button->mapFromGlobal(QCursor::pos()));
}

// Builds the tool group from kTools, then the right-hand group, then the floating panels. It fills
// the members that the constructor wires up afterwards.
void CPaletteWidget::setupUI()
{
    auto* toolGroup = new QWidget(this);
    toolGroup->setMaximumWidth(500);
    auto* toolLayout = new QHBoxLayout(toolGroup);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    toolLayout->setSpacing(0);
    for (const ToolSpec& spec : kTools) {
        QPushButton* button = nullptr;
        // This choice decides which of the static_casts below are valid: a type listed here has no
        // CPaletteButton behind it. Adding a type to this condition means changing its cast and
        // member as well, or the cast gives undefined behaviour.
        if (spec.type == Point || spec.type == SelectShape || spec.type == Eraser)
            button = new QPushButton(toolGroup);
        else
            button = new CPaletteButton(toolGroup);
        button->setObjectName(QStringLiteral("paletteTool%1").arg(spec.type));
        IconGlyph::apply(button, 22);
        button->setText(QString(QChar(spec.glyph)));
        // Without focus on click, choosing a tool leaves the focus in the page box, so it does not
        // trigger the FocusOut commit of a half-typed number.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedHeight(50);
        button->setMaximumWidth(50);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        if (spec.type == Point || spec.type == SelectShape || spec.type == Eraser)
            button->setCursor(Qt::PointingHandCursor);
        toolLayout->addWidget(button);
        // The map is the lookup by type for clicks, panel messages and hover; the named members
        // below are shortcuts to the same buttons.
        m_toolButtons.insert(spec.type, button);
    }
    m_pointBtn = m_toolButtons.value(Point);
    m_selectBtn = m_toolButtons.value(SelectShape);
    m_penBtn = static_cast<CPaletteButton*>(m_toolButtons.value(Pen));
    m_eraserBtn = m_toolButtons.value(Eraser);
    m_polygonBtn = static_cast<CPaletteButton*>(m_toolButtons.value(Polygon));
    m_circleBtn = static_cast<CPaletteButton*>(m_toolButtons.value(Shape));
    m_lineBtn = static_cast<CPaletteButton*>(m_toolButtons.value(Line));
    m_coordinateBtn = static_cast<CPaletteButton*>(m_toolButtons.value(Coordinate));
    m_textBtn = static_cast<CPaletteButton*>(m_toolButtons.value(Text));
    m_clearBtn = static_cast<CPaletteButton*>(m_toolButtons.value(Clear));

    auto* rightGroup = new QWidget(this);
    rightGroup->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    auto* right = new QHBoxLayout(rightGroup);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->setAlignment(Qt::AlignRight);

    // Created on this widget, but adding it to the right-hand layout below moves it under
    // rightGroup like its neighbours.
    m_toolbarBtn = new CImageButton(this);
    m_toolbarBtn->setObjectName(QStringLiteral("paletteToolbarButton"));
    m_toolbarBtn->setShowText(tr("Tool Bar"));
    m_toolbarBtn->setShowImage(QStringLiteral(":/res/images/in_progress.gif"));
    m_toolbarBtn->setImageVisible(false);
    m_resourceBtn = new QPushButton(QStringLiteral("资源库"), rightGroup);
    m_resourceBtn->setObjectName(QStringLiteral("paletteResourceButton"));
    m_lastPageBtn = new QPushButton(rightGroup);
    m_lastPageBtn->setObjectName(QStringLiteral("paletteLastPage"));
    m_nextPageBtn = new QPushButton(rightGroup);
    m_nextPageBtn->setObjectName(QStringLiteral("paletteNextPage"));
    m_pageEdit = new QLineEdit(rightGroup);
    m_pageEdit->setObjectName(QStringLiteral("palettePageEdit"));
    m_pageCountLabel = new QLabel(QStringLiteral("/ 1"), rightGroup);
    m_pageCountLabel->setObjectName(QStringLiteral("palettePageCount"));
    m_yqlBtn = new QPushButton(QStringLiteral("YQL"), rightGroup);
    m_yqlBtn->setObjectName(QStringLiteral("paletteYqlButton"));
    m_pptBtn = new QPushButton(QStringLiteral("PPT"), rightGroup);
    m_pptBtn->setObjectName(QStringLiteral("palettePptButton"));
    m_draftBtn = new QPushButton(QStringLiteral("黑板"), rightGroup);
    m_draftBtn->setObjectName(QStringLiteral("paletteDraftButton"));

    right->addStretch();
    right->addWidget(m_toolbarBtn);
    right->addSpacing(10);
    right->addWidget(m_resourceBtn);
    right->addSpacing(13);
    right->addWidget(m_lastPageBtn);
    right->addSpacing(10);
    right->addWidget(m_pageEdit);
    right->addSpacing(2);
    right->addWidget(m_pageCountLabel);
    right->addSpacing(6);
    right->addWidget(m_nextPageBtn);
    right->addSpacing(13);
    // For a self tutor the button is still created, hidden and kept out of the layout, so the
    // pointer stays valid for the connections and for yqlButton().
    if (CYqYavCore::instance()->isSelfTutor())
        m_yqlBtn->hide();
    else
        right->addWidget(m_yqlBtn);
    right->addWidget(m_pptBtn);
    right->addWidget(m_draftBtn);
    right->addSpacing(10);

    // The filter lets eventFilter place the panel again when it is shown or changes size, since
    // its position depends on its height.
    m_toolPanel = new CToolPanel(this);
    m_toolPanel->installEventFilter(this);
    m_toolPanel->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 2, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolGroup);
    layout->addWidget(rightGroup);

    CreatePalettePanels();
}

// All panels are children of m_parent and start hidden. The eight tool panels open through
// hoverEvent; the course panel takes no part in the hover logic.
void CPaletteWidget::CreatePalettePanels()
{
    QWidget* parent = m_parent;
    m_penPanel = new CPenPanel(parent);
    m_penPanel->hide();
    m_polygonPanel = new CPolygonPanel(parent);
    m_polygonPanel->hide();
    m_linePanel = new CLinePanel(parent);
    m_linePanel->hide();
    m_coordinatePanel = new CCoordinatePanel(parent);
    m_coordinatePanel->hide();
    m_textPanel = new CTextPanel(parent);
    m_textPanel->hide();
    m_clearPanel = new CClearPanel(parent);
    m_clearPanel->hide();
    m_circlePanel = new CCirclePanel(parent);
    m_circlePanel->hide();
    m_eraserPanel = new CEraserPanel(parent);
    m_eraserPanel->hide();
    m_coursePanel = new CCoursePanel(parent);
    m_coursePanel->hide();
}

// Stores and announces the type without sending a whiteboard message or moving m_currentToolBtn.
// Use onToolButtonClicked for a full change of tool.
void CPaletteWidget::setPaletteType(int type)
{
    m_paletteType = type;
    emit PaletteTypeChanged(type);
}

void CPaletteWidget::setFormAnswerStatus(YqGlobal::AnswerState state)
{
    // The notify signal runs onFormAnswerStatusChanged, which stores the state.
    emit FormAnswerStatusChanged(state);
}

// ---- parts ----

QPushButton* CPaletteWidget::toolButton(int type) const
{
    // Null for a type that has no button, since value() returns a default pointer.
    return m_toolButtons.value(type);
}

QPushButton* CPaletteWidget::resourceButton() const
{
    return m_resourceBtn;
}

QPushButton* CPaletteWidget::yqlButton() const
{
    return m_yqlBtn;
}

QPushButton* CPaletteWidget::pptButton() const
{
    return m_pptBtn;
}

QPushButton* CPaletteWidget::draftButton() const
{
    return m_draftBtn;
}

QPushButton* CPaletteWidget::lastPageButton() const
{
    return m_lastPageBtn;
}

QPushButton* CPaletteWidget::nextPageButton() const
{
    return m_nextPageBtn;
}

QLineEdit* CPaletteWidget::pageEdit() const
{
    return m_pageEdit;
}

QLabel* CPaletteWidget::pageCountLabel() const
{
    return m_pageCountLabel;
}

CImageButton* CPaletteWidget::toolbarButton() const
{
    return m_toolbarBtn;
}

CToolPanel* CPaletteWidget::toolPanel() const
{
    return m_toolPanel;
}

CCoursePanel* CPaletteWidget::coursePanel() const
{
    return m_coursePanel;
}

CPenPanel* CPaletteWidget::penPanel() const
{
    return m_penPanel;
}

CEraserPanel* CPaletteWidget::eraserPanel() const
{
    return m_eraserPanel;
}

CLinePanel* CPaletteWidget::linePanel() const
{
    return m_linePanel;
}

CCirclePanel* CPaletteWidget::circlePanel() const
{
    return m_circlePanel;
}

CClearPanel* CPaletteWidget::clearPanel() const
{
    return m_clearPanel;
}

// The panel most recently opened by hover. The delayed hide does not reset it, so check the
// panel's visibility if that matters.
QWidget* CPaletteWidget::shownHoverPanel() const
{
    return m_shownHoverPanel;
}

// ---- tools ----

void CPaletteWidget::onToolButtonClicked(int type)
{
    // The two style calls enclose the change of m_currentToolBtn: the first runs while it still
    // points to the old button, the second once it points to the new one. Swapping them would
    // style the wrong button.
    UpdateCSS4OutDateBtn();
    OnPaletteTypeChanged(type);
    m_currentToolBtn = m_toolButtons.value(type);
    UpdateCSS4NoOutDateBtn();
}

// Stores and announces the type first, so listeners hear of the change before the message goes
// out. Point and SelectShape have no settings and send a message built here; Pen to Text ask their
// panel, which knows colour and size; the rest also send one built here. The range test depends on
// the order of the enumerators, so insert new ones with care.
void CPaletteWidget::OnPaletteTypeChanged(int type)
{
    m_paletteType = type;
    emit PaletteTypeChanged(type);
    const ToolSpec* spec = toolSpec(type);
    if (type == Point || type == SelectShape) {
        track(spec->trackId);
        sendPaletteOwnMessage(type);
    } else if (type >= Pen && type <= Text) {
        askPanelMessage(type);
        track(spec->trackId);
    } else {
        sendPaletteOwnMessage(type);
    }
}

// Builds the message for a tool from its type alone, then leaves by the same way as the panels'
// messages, so receivers see one channel.
void CPaletteWidget::sendPaletteOwnMessage(int type)
{
    const QVariantMap message = PaletteToolMessage::paletteOwn(type);
    PaletteToolMessage::log(message);
    OnPaletteEventChanged(PaletteToolMessage::serialise(message, PaletteToolMessage::Layout::Indented));
}

// Returns nothing: a panel's text reaches this widget through its PaletteEventChanged signal,
// connected in relay. A type without a panel does nothing.
void CPaletteWidget::askPanelMessage(int type)
{
    switch (type) {
    case Pen:
        if (m_penPanel)
            m_penPanel->GenPaletteMessage(false);
        break;
    case Eraser:
        // The eraser's radius is passed in by the caller, read from the panel by property name. If
        // no such property existed, toInt() would give 0 without any error.
        if (m_eraserPanel)
            m_eraserPanel->GenPaletteMessage(m_eraserPanel->property("m_dwRadius").toInt(), false);
        break;
    case Polygon:
        if (m_polygonPanel)
            m_polygonPanel->GenPaletteMessage(false);
        break;
    case Shape:
        if (m_circlePanel)
            m_circlePanel->GenPaletteMessage(false);
        break;
    case Line:
        if (m_linePanel)
            m_linePanel->GenPaletteMessage(false);
        break;
    case Coordinate:
        if (m_coordinatePanel)
            m_coordinatePanel->GenPaletteMessage(false);
        break;
    case Text:
        if (m_textPanel)
            m_textPanel->GenPaletteMessage(false);
        break;
    case Clear:
        if (m_clearPanel)
            m_clearPanel->GenPaletteMessage(false);
        break;
    default:
        break;
    }
}

// Null for Point, SelectShape and unknown types. eventFilter uses that null to leave tools without
// a panel out of the hover handling.
QWidget* CPaletteWidget::panelOf(int type) const
{
    switch (type) {
    case Pen: return m_penPanel;
    case Polygon: return m_polygonPanel;
    case Line: return m_linePanel;
    case Coordinate: return m_coordinatePanel;
    case Text: return m_textPanel;
    case Clear: return m_clearPanel;
    case Shape: return m_circlePanel;
    case Eraser: return m_eraserPanel;
    default: return nullptr;
    }
}

// Empty for tools without a panel and for Clear and Eraser.
QString CPaletteWidget::panelColour(int type) const
{
    QWidget* panel = panelOf(type);
    if (!panel || type == Clear || type == Eraser)
        return QString();
    // The pen panel keeps its colour under another property name than the rest. The lookup is by
    // string, so a renamed property gives an empty colour instead of a compile error.
    const char* name = type == Pen ? "m_strCurColor" : "m_dwCurColor";
    return panel->property(name).toString();
}

// Messages built here and messages from the panels both pass through this point, which logs them
// and adds the PALETTE_EVENT tag.
void CPaletteWidget::OnPaletteEventChanged(QString message)
{
    qDebug().noquote() << "in CPaletteWidget OnPaletteEventChanged, forward msg:" << message;
    emit sendPaletteMessage(QStringLiteral("PALETTE_EVENT"), message);
}

// A template because the signal is named through each panel's own class. The tool type is captured
// by value, so onPanelMessage knows the sender without asking; with this as context, the
// connection ends with the widget.
template <typename Panel>
void CPaletteWidget::relay(Panel* panel, int type)
{
    if (panel)
        connect(panel, &Panel::PaletteEventChanged, this, [this, type](const QString& m, bool s) { onPanelMessage(type, m, s); });
}

// The message is forwarded whatever the flag says. With select false the current tool stays: a
// Line message while Pen is in force is sent on and nothing else changes. With select true the
// tool becomes current as after a click, but without tracking or a second message.
void CPaletteWidget::onPanelMessage(int type, const QString& message, bool select)
{
    OnPaletteEventChanged(message);
    if (!select)
        return;
    UpdateCSS4OutDateBtn();
    m_currentToolBtn = m_toolButtons.value(type);
    m_paletteType = type;
    emit PaletteTypeChanged(type);
    UpdateCSS4NoOutDateBtn();
}

void CPaletteWidget::OnColorChanged(QString colour)
{
    // The type is checked as well as the button because setPaletteType can change the type while
    // m_currentToolBtn still points to a coloured button.
    if (withoutColourMark(m_paletteType))
        return;
    // The cast gives null for a plain button and when no tool has been chosen yet, so the colour
    // is then dropped.
    if (auto* button = qobject_cast<CPaletteButton*>(m_currentToolBtn))
        button->setColor(colour);
}

// Sends the message of the tool in force again without changing the selection. The range here runs
// to Clear, whereas OnPaletteTypeChanged stops at Text, so check both when the enumerators change.
void CPaletteWidget::onGetCurrentPaletteMsg()
{
    if (m_paletteType >= Pen && m_paletteType <= Clear)
        askPanelMessage(m_paletteType);
    else
        sendPaletteOwnMessage(m_paletteType);
}

// ---- tool bar hosting ----

void CPaletteWidget::showToolPanel()
{
    if (!m_toolbarBtn || !m_toolPanel)
        return;
    // Placed before it is shown, so it does not flash at its old position. If showing changes its
    // height, the event filter places it again.
    placeToolPanel();
    m_toolPanel->show();
}

void CPaletteWidget::placeToolPanel()
{
    if (!m_toolbarBtn || !m_toolPanel)
        return;
    const QPoint global = m_toolbarBtn->mapToGlobal(QPoint(0, 0));
    // The panel's bottom edge sits 6 pixels above the button and its left edge 5 pixels further
    // left. With the button at (400, 900) and a panel 200 high, the panel goes to (395, 694).
    m_toolPanel->move(global.x() - 5, global.y() - m_toolPanel->height() - 6);
}

void CPaletteWidget::onAnswerButton()
{
    // While answers are being collected and the result is on display, the click gives a notice at
    // most and the tool bar stays open. Without a classroom window the notice is skipped, but the
    // click is still refused.
    if (m_formAnswerStatus == YqGlobal::AnswerAnswering && CAnswerMachineManager::instance()->isShowAnswerResult()) {
        if (QWidget* window = CYqYavCore::instance()->classroomWindow.data())
            CToastMessage::showMessage(tr("Currently in the answering"), CToastMessage::TipInfo, window, 3000, QString());
        return;
    }
    // The question setting or the result opens where the tool bar is: the tool bar goes.
    closeToolPanel();
    emit sigShowFromAnswer();
}

void CPaletteWidget::onExamStatusChanged()
{
    const int status = CYqYavCore::instance()->examState.status;
    // Status 0 and 1 both count as an exam for the tool panel, but the busy image on the tool bar
    // button reacts to 1 alone. With status 0 the exam button is marked while the image may stay
    // hidden.
    const bool inExam = status == 0 || status == 1;
    if (m_toolPanel) {
        m_toolPanel->onUpdateBtStatus();
        m_toolPanel->updateClassroomExamBtnStatus(inExam);
    }
    if (m_toolbarBtn)
        setToolbarButtonImageVisible();
}

void CPaletteWidget::onFormAnswerStatusChanged(const YqGlobal::AnswerState& state)
{
    if (!m_toolPanel)
        return;
    // An end that follows idle has no answering round before it, so it is ignored and the state
    // stays idle.
    if (m_formAnswerStatus == YqGlobal::AnswerIdle && state == YqGlobal::AnswerEnded)
        return;
    // Stored before the refresh below, because setToolbarButtonImageVisible reads this member.
    m_formAnswerStatus = state;
    m_toolPanel->updateAnswerMachineBtnStatus(state, true);
    setToolbarButtonImageVisible();
}

void CPaletteWidget::OnholderChanged()
{
    if (m_toolPanel)
        m_toolPanel->updateAnswerMachineButtonStatus();
}

// Applies the stored answer state again, for callers that need the button refreshed although the
// state itself has not changed.
void CPaletteWidget::onUpdateAnswerBtnStatus()
{
    if (!m_toolPanel)
        return;
    m_toolPanel->updateAnswerMachineButtonStatus();
    m_toolPanel->updateAnswerMachineBtnStatus(YqGlobal::AnswerState(m_formAnswerStatus), true);
}

// Works out the busy state afresh from the exam, the answer state and three managers. It takes no
// argument, so whoever calls it must have updated its source first, or the image shows the
// previous state.
void CPaletteWidget::setToolbarButtonImageVisible()
{
    if (!m_toolbarBtn)
        return;
    CYqYavCore* core = CYqYavCore::instance();
    const bool busy = core->examState.status == 1 || m_formAnswerStatus == YqGlobal::AnswerAnswering
        || CGroupRoomManager::instance()->inDrillRoom() || CStudyRoomManager::instance()->isSelfStudyRoomStart()
        || CVideoPKManager::instance()->isPkStartOrPkResultStage();
    m_toolbarBtn->setImageVisible(busy);
    // The busy button is 20 pixels wider, 65 to 74 instead of 45 to 54, which leaves room for the
    // image beside the text.
    m_toolbarBtn->setMinimumWidth(busy ? 65 : 45);
    m_toolbarBtn->setMaximumWidth(busy ? 74 : 54);
    m_toolbarBtn->setFixedHeight(26);
    m_toolbarBtn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
}

void CPaletteWidget::updateRandomSelectionBtnStatus()
{
    if (m_toolPanel)
        m_toolPanel->updateRandomSelectionBtnStatus();
}

void CPaletteWidget::forceCloseRedPacketDlg()
{
    if (m_toolPanel)
        m_toolPanel->forceCloseRedPacketDlg();
}

void CPaletteWidget::closeToolPanel()
{
    if (m_toolPanel)
        m_toolPanel->close();
}

void CPaletteWidget::updateGroupRoomBtnStatus(bool inRoom)
{
    // Recorded before the panel check, so the flag is right even without a panel. The busy image
    // does not use it: that asks CGroupRoomManager, which must already have changed its state.
    m_groupRoomActive = inRoom;
    if (!m_toolPanel)
        return;
    m_toolPanel->updateGroupRoomBtnStatus(inRoom);
    m_toolPanel->onUpdateBtStatus();
    setToolbarButtonImageVisible();
}

// Keeps no flag of its own; the busy image takes the state from CStudyRoomManager.
void CPaletteWidget::updateSelfStudyRoomBtnStatus(bool inSelfStudyRoom)
{
    if (!m_toolPanel)
        return;
    m_toolPanel->updateSelfStudyRoomBtnStatus(inSelfStudyRoom);
    m_toolPanel->onUpdateBtStatus();
    setToolbarButtonImageVisible();
}

void CPaletteWidget::updateVideoPKBtnStatus(bool active)
{
    // As with the group room, the flag is recorded even without a panel, and the busy image asks
    // CVideoPKManager instead.
    m_videoPKActive = active;
    if (!m_toolPanel)
        return;
    m_toolPanel->updateVideoPKBtnStatus(active);
    m_toolPanel->onUpdateBtStatus();
    setToolbarButtonImageVisible();
}

// Leaves the stored answer state alone and passes it along with the flag, so the flag can change
// in the middle of an answering round without losing it.
void CPaletteWidget::updateToolBtnMuteStatus(bool enabled)
{
    if (!m_toolPanel)
        return;
    m_toolPanel->updateAnswerMachineBtnStatus(YqGlobal::AnswerState(m_formAnswerStatus), enabled);
    m_toolPanel->updateMarkBtnStaus(enabled);
}

void CPaletteWidget::showGuidePage()
{
    if (!m_toolbarBtn)
        return;
    // The target points are worked out once, on creation; a guide that already exists is shown
    // again with its old points. With the button at (400, 900) and 60 wide they are (430, 877) and
    // (400, 877). Without a classroom window no guide is made, and the next call tries again.
    if (!m_guide) {
        const QPoint g = m_toolbarBtn->mapToGlobal(QPoint(0, 0));
        const int w = m_toolbarBtn->width();
        QWidget* window = CYqYavCore::instance()->classroomWindow.data();
        if (window)
            m_guide = new CGuidePageWidget(QVector<QPoint>{QPoint(g.x() + w / 2, g.y() - 23), QPoint(g.x(), g.y() - 23)}, window);
    }
    if (m_guide) {
        m_guide->beginGuide();
        m_guide->show();
    }
}

void CPaletteWidget::autoEndGuide()
{
    if (m_guide) {
        m_guide->close();
        // Dropping the pointer makes the next showGuidePage build a new guide from the button's
        // position at that time.
        m_guide = nullptr;
    }
}

// ---- pointer and keys ----

void CPaletteWidget::hoverEvent(QPushButton* button, QWidget* panel, QEvent::Type type)
{
    // OnPanelShow is called through each concrete class, hence the chain of casts. A panel class
    // missing from the chain is passed over without an error, so a new panel must be added here.
    auto show = [this, button](QWidget* p, bool visible) {
        if (auto* pen = qobject_cast<CPenPanel*>(p)) pen->OnPanelShow(button, m_parent, visible);
        else if (auto* q = qobject_cast<CPolygonPanel*>(p)) q->OnPanelShow(button, m_parent, visible);
        else if (auto* l = qobject_cast<CLinePanel*>(p)) l->OnPanelShow(button, m_parent, visible);
        else if (auto* c = qobject_cast<CCoordinatePanel*>(p)) c->OnPanelShow(button, m_parent, visible);
        else if (auto* t = qobject_cast<CTextPanel*>(p)) t->OnPanelShow(button, m_parent, visible);
        else if (auto* cl = qobject_cast<CClearPanel*>(p)) cl->OnPanelShow(button, m_parent, visible);
        else if (auto* ci = qobject_cast<CCirclePanel*>(p)) ci->OnPanelShow(button, m_parent, visible);
        else if (auto* e = qobject_cast<CEraserPanel*>(p)) e->OnPanelShow(button, m_parent, visible);
    };
    // The hide waits 200 ms so that the pointer can cross the gap between a button and its panel;
    // entering either of them in that time keeps the panel open.
    if (type == QEvent::Leave) {
        // One pending hide at a time; its connection goes when it fires or is cancelled.
        disconnect(m_hideConnection);
        // A guarded pointer, because the panel belongs to another widget and may be destroyed
        // before the timer fires.
        QPointer<QWidget> target = panel;
        m_hideConnection = connect(&m_hideTimer, &QTimer::timeout, this, [this, show, target] {
            disconnect(m_hideConnection);
            if (target)
                show(target, false);
        });
        m_hideTimer.start(200);
    } else if (type == QEvent::Enter) {
        // Any enter cancels the pending hide, even one meant for another tool's panel. Going from
        // Pen to Line within 200 ms stops Pen's timer, and the block below then hides Pen's panel
        // at once before it opens Line's.
        if (m_hideTimer.isActive()) {
            m_hideTimer.stop();
            disconnect(m_hideConnection);
        }
        // If the panel is already open, as when the pointer moves from the button into it,
        // cancelling the timer was all that was needed.
        if (panel->isHidden()) {
            if (m_shownHoverPanel && m_shownHoverPanel != panel)
                show(m_shownHoverPanel, false);
            m_shownHoverPanel = nullptr;
            show(panel, true);
            m_shownHoverPanel = panel;
        }
    }
}

// Serves three kinds of watched object: tool buttons with their panels, the page box and the tool
// panel. It returns true for the page box keys handled here; other events go on to their target.
bool CPaletteWidget::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Enter || type == QEvent::Leave) {
        static const int kHoverOrder[] = {Pen, Polygon, Line, Coordinate, Text, Clear, Shape, Eraser};
        for (int tool : kHoverOrder) {
            QPushButton* button = m_toolButtons.value(tool);
            QWidget* panel = panelOf(tool);
            // A button and its panel count as one hover area, so either can open the panel, hold
            // it open or start the hide.
            if (button && panel && (watched == button || watched == panel)) {
                hoverEvent(button, panel, type);
                break;
            }
        }
    }
    if (m_pageEdit && watched == m_pageEdit) {
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const int k = key->key();
            // These keys are taken from the line edit, which would otherwise insert digits
            // unchecked and move its cursor on the arrows. Other keys, such as Backspace, still
            // reach it.
            if ((k >= Qt::Key_0 && k <= Qt::Key_9) || k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Return
                || k == Qt::Key_Enter) {
                pageEditKey(key);
                return true;
            }
        } else if (type == QEvent::FocusOut) {
            // Not consumed: the line edit needs the event too, to end its own editing state.
            pageEditCommit("FocusOut");
        }
    }
    if (m_toolPanel && watched == m_toolPanel && m_toolPanel->isVisible()
        && (type == QEvent::Show || type == QEvent::Resize))
        placeToolPanel();
    return QWidget::eventFilter(watched, event);
}

// Expects one of the keys eventFilter lets through. Whatever is not an arrow or Enter is treated
// as a digit, so another key would give a meaningless number.
void CPaletteWidget::pageEditKey(QKeyEvent* event)
{
    const int k = event->key();
    if (k == Qt::Key_Left || k == Qt::Key_Right) {
        turnLimited(event);
        return;
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        const int number = m_pageEdit->text().toInt();
        // The page already on show is neither requested nor tracked again.
        if (number == currCourseNum())
            return;
        onCoursePageChanged(number);
        QMap<QString, QString> params{{QStringLiteral("pageNum"), QString::number(number)},
                                      {QStringLiteral("type"), QStringLiteral("keyEnter")}};
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("input_shuruyema"), params, QStringLiteral("0090"));
        return;
    }
    // A digit: the number the box would show, accepted only within the course's pages. With
    // nothing selected it counts as typed at the end; over a selection it replaces the selection.
    const QString digit = QString::number(k - Qt::Key_0);
    const QString text = m_pageEdit->text();
    const int start = m_pageEdit->selectionStart();
    const int selected = m_pageEdit->selectedText().size();
    // With "12" and no selection, typing 3 gives "123". With the "2" selected, start is 1 and
    // selected is 1, so typing 5 gives "1" + "5" + "" = "15".
    const QString shown = start < 0 || selected == 0 ? text + digit : text.left(start) + digit + text.mid(start + selected);
    bool ok = false;
    // Nine digits at most, so the number also fits an int; longer text leaves ok false and is
    // refused.
    const qint64 result = shown.size() <= 9 ? shown.toLongLong(&ok) : 0;
    // A refused digit leaves the box as it was: in a course of 20 pages, 5 typed after "2" would
    // make 25, so "2" stays. Writing the number back also drops leading zeros, and a lone 0 is
    // refused.
    if (ok && result >= 1 && result <= currCourseMaxNum())
        m_pageEdit->setText(QString::number(result));
}

// Applies the number when the box loses focus; how goes into the tracking data as the trigger. A
// number that Enter has already applied equals the current page by then and is not requested
// twice.
void CPaletteWidget::pageEditCommit(const char* how)
{
    const int number = m_pageEdit->text().toInt();
    if (number != currCourseNum()) {
        onCoursePageChanged(number);
        QMap<QString, QString> params{{QStringLiteral("pageNum"), QString::number(number)},
                                      {QStringLiteral("type"), QLatin1String(how)}};
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("input_shuruyema"), params, QStringLiteral("0090"));
    }
    // An empty box reads as 0. The current page is put back so that the box does not stay blank,
    // and it is read after the request above, so it reflects any change made there.
    if (number == 0 && m_pageEdit)
        m_pageEdit->setText(QString::number(currCourseNum()));
}

// Lets one page turn through per 500 ms, whichever of the keys, buttons or page box it came from.
// Further turns in that window are dropped, not queued: of presses at 0, 200 and 600 ms, the first
// and third turn the page. Keys other than the two arrows do not start the window.
void CPaletteWidget::turnLimited(QKeyEvent* event)
{
    if (!event || (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right))
        return;
    m_pendingTurn = event->key() == Qt::Key_Left ? 1 : 2;
    if (!m_turnLimiter.isActive()) {
        m_turnLimiter.start(500);
        OnkeyPressEvent(event);
    }
    m_pendingTurn = 0;
}

// Entry for arrow keys caught outside this widget. It goes through the limiter, so a key seen both
// here and in the page box turns one page.
void CPaletteWidget::OnExternalKeyPressEvent(QKeyEvent* event)
{
    turnLimited(event);
}

void CPaletteWidget::OnkeyPressEvent(QKeyEvent* event)
{
    // No turning while the strip itself is hidden. isHidden() reports the widget's own state, so a
    // hidden parent alone does not stop it.
    if (isHidden() || !event)
        return;
    const char* how = nullptr;
    if (event->key() == Qt::Key_Left) {
        OnLastPageClicked();
        how = "leftKey";
    } else if (event->key() == Qt::Key_Right) {
        OnNextPageClicked();
        how = "rightKey";
    } else {
        return;
    }
    // The page buttons arrive here as made-up key events, so their clicks are tracked as leftKey
    // or rightKey too.
    QMap<QString, QString> params{{QStringLiteral("type"), QLatin1String(how)}};
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("input_shuruyema"), params, QStringLiteral("0090"));
}
