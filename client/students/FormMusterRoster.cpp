/*
 * Shows one page of the student roster with filters, sorting and a class selector, and asks the
 * room socket for each page. Every control changes the query fields and ends in requestChanged,
 * which emits them all as one signal. The socket's reply arrives in updateMusterRosterDetail,
 * which refreshes the counts and the pager and rebuilds the rows from scratch. Rows are plain
 * display widgets that take a record at construction. The page index is kept here and not taken
 * from the reply, so a reply is assumed to belong to the page last asked for.
 */
#include "FormMusterRoster.h"

#include "CComboLabel.h"
#include "CCommonComboBox.h"
#include "CCommonLabel.h"
#include "CElidedLabel.h"
#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CSortIndicatorLabel.h"
#include "CTipsWidget.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "StudentsUi.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// These strings serve in both directions: rows compare the state in a reply with them, and the
// sign filter sends them as its values.
const char* const kNoSign = "NO_SIGN_ON";
const char* const kOnTime = "PUNCTUAL_SIGN_ON";
const char* const kLate = "LATE_SIGN_ON";

// The row shares the window's translations.
QString rosterText(const char* source)
{
    return QCoreApplication::translate("FormMusterRoster", source);
}

QString glyph(ushort code)
{
    return QString(QChar(code));
}

QLabel* plainLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Names and versions come from outside; with QLabel's automatic format, text that looks like
    // markup would be rendered as such.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void setTextBlocked(QLabel* label, const QString& text)
{
    // The earlier blocking state is put back, so a label that was already blocked by a caller
    // stays blocked.
    const bool blocked = label->blockSignals(true);
    label->setText(text);
    label->blockSignals(blocked);
}

QPushButton* flatButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// ---- one row -----------------------------------------------------------------------------------

MusterRosterItem::MusterRosterItem(int examCount, const StudentStatise& statise, QWidget* parent)
    : QWidget(parent)
{
    auto* status = new QLabel(this);
    status->setObjectName(QStringLiteral("status_label"));
    status->setFixedSize(6, 6);
    // Set before the sheet is applied at the end of the constructor, so no repolish is needed. The
    // dot is not updated later; a change shows when the next reply brings new rows.
    status->setProperty("status", statise.online);

    auto* name = new CElidedLabel(this);
    name->setObjectName(QStringLiteral("name_label"));
    name->setTextFormat(Qt::PlainText);
    name->setFixedWidth(100);
    name->setText(statise.name);

    QLabel* device = plainLabel(QStringLiteral("device_type_label"), getDeviceTypeStr(statise.ua), this);
    device->setFixedWidth(80);

    auto* versionBox = new QWidget(this);
    versionBox->setObjectName(QStringLiteral("version_widget"));
    // Any version containing "UNKNOWN" becomes the translated word, and an empty one becomes "--".
    // The cell is therefore never blank.
    QString versionText = statise.version;
    if (versionText.contains(QLatin1String("UNKNOWN")))
        versionText = rosterText("unknown");
    else if (versionText.isEmpty())
        versionText = QStringLiteral("--");
    QLabel* version = plainLabel(QStringLiteral("version_label"), versionText, versionBox);
    version->setFixedWidth(50);
    QLabel* old = plainLabel(QStringLiteral("version_tip_label"), rosterText("Old"), versionBox);
    old->setVisible(statise.shouldUpgradeVersion);
    auto* versionLayout = new QHBoxLayout(versionBox);
    versionLayout->setContentsMargins(0, 0, 0, 0);
    versionLayout->setSpacing(2);
    versionLayout->addWidget(version);
    versionLayout->addWidget(old);

    m_signedLabel = new QLabel(this);
    m_signedLabel->setObjectName(QStringLiteral("signed_label"));
    // Rich text lets updateSignState colour part of the text, which is why the translations it
    // inserts are HTML-escaped.
    m_signedLabel->setTextFormat(Qt::RichText);
    m_signedLabel->setFixedWidth(70);
    updateSignState(statise.signOnState);

    // Counts from the server are shown from 0 on.
    const int submitted = qMax(0, statise.examSubmitCount);
    // The wrong count is derived, not received. With 10 questions, 7 submitted and 5 correct, the
    // row shows "7/10", 5 and 2. If correct were 8, the difference of -1 would be shown as 0.
    const int correct = qMax(0, statise.examCorrectCount);
    QLabel* coins = plainLabel(QStringLiteral("prism_coins"), QString::number(qMax(0, statise.coinCount)), this);
    coins->setFixedWidth(40);
    QLabel* praise = plainLabel(QStringLiteral("praised_num"), QString::number(qMax(0, statise.praiseCount)), this);
    praise->setFixedWidth(40);
    QLabel* answers = plainLabel(QStringLiteral("answer_num"),
                                 QStringLiteral("%1/%2").arg(submitted).arg(qMax(0, examCount)), this);
    answers->setFixedWidth(45);
    QLabel* right = plainLabel(QStringLiteral("right_num"), QString::number(correct), this);
    right->setFixedWidth(27);
    QLabel* wrong = plainLabel(QStringLiteral("error_num"), QString::number(qMax(0, submitted - correct)), this);
    wrong->setFixedWidth(27);

    // Each row has its own layout, so the columns line up from row to row only because the cells
    // have fixed widths. A change of width or spacing here needs the matching change in
    // buildHeader.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 5, 0);
    layout->setSpacing(0);
    layout->addWidget(status);
    layout->addSpacing(3);
    layout->addWidget(name);
    layout->addSpacing(20);
    layout->addWidget(device);
    layout->addSpacing(8);
    layout->addWidget(versionBox);
    layout->addSpacing(10);
    layout->addWidget(m_signedLabel);
    layout->addSpacing(8);
    layout->addWidget(coins);
    layout->addSpacing(20);
    layout->addWidget(praise);
    layout->addStretch();
    layout->addWidget(answers);
    layout->addWidget(right);
    layout->addWidget(wrong);

    setStyleSheet(QStringLiteral(
        "QLabel{" YQ_UI_FONT_CSS "font-size:14px;color:rgba(255, 255, 255, 0.8);background:transparent;}"
        "QLabel#status_label{border-radius:3px;background:rgba(104, 104, 104, 1);}"
        "QLabel#status_label[status=\"true\"]{background:rgba(67, 181, 113, 1);}"
        "QLabel#name_label{color:#FFFFFF;}"
        "QLabel#device_type_label,QLabel#version_label{font-size:12px;color:#FFFFFF;}"
        "QLabel#version_tip_label{font-size:12px;color:#CC4A4C;}"
        "QLabel#right_num{color:rgba(68, 210, 125, 1);}"
        "QLabel#error_num{color:rgba(239, 76, 79, 1);}"));
}

// The comparison ignores case. A late sign-on colours only the "beLate" part. An empty or
// unrecognised state reads as not signed too, but in the label's normal colour instead of the grey
// used for the explicit state.
void MusterRosterItem::updateSignState(const QString& state)
{
    QString text;
    if (state.compare(QLatin1String(kNoSign), Qt::CaseInsensitive) == 0)
        text = QStringLiteral("<font color=#686868>%1</font>").arg(rosterText("noSign").toHtmlEscaped());
    else if (state.compare(QLatin1String(kOnTime), Qt::CaseInsensitive) == 0)
        text = (rosterText("Sign") + QStringLiteral("-") + rosterText("onTime")).toHtmlEscaped();
    else if (state.compare(QLatin1String(kLate), Qt::CaseInsensitive) == 0)
        text = (rosterText("Sign") + QStringLiteral("-")).toHtmlEscaped()
               + QStringLiteral("<font color=#FF9B1A>%1</font>").arg(rosterText("beLate").toHtmlEscaped());
    else
        text = rosterText("noSign").toHtmlEscaped();
    m_signedLabel->setText(text);
}

// Compares the whole string without regard to case, so "android_pad" finds its own entry and not
// ANDROID. A match whose text is null gives the untranslated "ipad", and no match gives "--".
QString MusterRosterItem::getDeviceTypeStr(const QString& ua)
{
    struct Device {
        const char* ua;
        const char* text;
    };
    // The macro only marks the strings for translation. The lookup happens in rosterText at each
    // call, so the static table does not fix the language.
    static const Device devices[] = {
        {"QT_PC", QT_TRANSLATE_NOOP("FormMusterRoster", "Windows PC")},     {"QT_MAC", QT_TRANSLATE_NOOP("FormMusterRoster", "Mac PC")},
        {"ANDROID", QT_TRANSLATE_NOOP("FormMusterRoster", "Android Phone")}, {"IOS", QT_TRANSLATE_NOOP("FormMusterRoster", "iOS Phone")},
        {"ANDROID_PAD", QT_TRANSLATE_NOOP("FormMusterRoster", "Android Ipad")}, {"IPAD", nullptr},
        {"APPLET", QT_TRANSLATE_NOOP("FormMusterRoster", "Applet")},         {"ANDROID_HD", QT_TRANSLATE_NOOP("FormMusterRoster", "Android HD")},
        {"IOS_HD", QT_TRANSLATE_NOOP("FormMusterRoster", "iOS HD")},
    };
    for (const Device& device : devices) {
        if (ua.compare(QLatin1String(device.ua), Qt::CaseInsensitive) == 0)
            return device.text ? rosterText(device.text) : QStringLiteral("ipad");
    }
    return QStringLiteral("--");
}

// ---- the window --------------------------------------------------------------------------------

FormMusterRoster::FormMusterRoster(QWidget* parent)
    : QWidget(parent)
{
    YavClientGlobal::initIconFont();
    setWindowTitle(tr("Muster Roster"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    // Lets the 4 px margin around the body show the shadow, and the area outside the rounded
    // corners stay see-through, instead of a filled rectangle.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    // The body of 670 x 448 plus the 4 px margin on each side; the three values must change
    // together.
    setFixedSize(678, 456);
    // Creates the widgets that the guard, the connections and the visibility calls below use, so
    // it has to come first.
    setupUI();

    // One page asked for at a time, by the page buttons or the sort arrows: the page shown
    // changes with the reply, and two replies may come in either order.
    auto* pageGuard = new CRequestGuard({m_prevButton, m_nextButton}, this);
    // The arrows are looked up as button children of the sort headers, so they share one guard
    // with the page buttons.
    for (CSortIndicatorLabel* sort : {m_coinSort, m_praiseSort})
        for (QPushButton* arrow : sort->findChildren<QPushButton*>())
            pageGuard->addButton(arrow);
    connect(m_prevButton, &QPushButton::clicked, this, &FormMusterRoster::gotoPrevPage);
    connect(m_nextButton, &QPushButton::clicked, this, &FormMusterRoster::gotoNextPage);
    // The reply comes from the room socket's thread.
    qRegisterMetaType<MusterRosterInfo>("MusterRosterInfo");
    CSocketControl* socket = CSocketControl::instance();
    // With the default connection type, a signal emitted in a thread other than the receiver's is
    // queued, so the reply changes the widgets in this window's own thread.
    connect(socket, &CSocketControl::sigGetMusterRosterDetail, this, &FormMusterRoster::updateMusterRosterDetail);
    connect(this, &FormMusterRoster::sigGetMusterRoster, socket, &CSocketControl::getMusterRoster);
    // The direct call runs inside the index change, when currentData already belongs to the new
    // class.
    connect(m_classCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &FormMusterRoster::onClassChosen,
            Qt::DirectConnection);

    const CYqYavCore* core = CYqYavCore::instance();
    // Visibility also affects the query: while the selector is hidden, curTutorId sends an empty
    // id.
    m_classCombo->setVisible(!core->isAiLesson() && core->isSelfTeacher());
    m_tutorNameLabel->setVisible(core->isSelfTutor());
    applyCountCaptions();
}

FormMusterRoster::~FormMusterRoster()
{
    // The tip may already be gone; data() is null then, and deleting null does nothing.
    delete m_versionTip.data();
}

// Builds the window from top to bottom and applies one style sheet at the end. The sheet finds its
// targets by object name, so a renamed widget silently loses its rules; "singed_num" is spelled
// the same way in both places.
void FormMusterRoster::setupUI()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(0);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("main_widget"));
    body->setFixedSize(670, 448);
    // The shadow is an effect on the body, not on the window, and is drawn into the outer layout's
    // margin.
    auto* shadow = new QGraphicsDropShadowEffect(body);
    shadow->setColor(QColor(0, 0, 0, 50));
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 0);
    body->setGraphicsEffect(shadow);
    outer->addWidget(body);

    // Title row.
    QLabel* title = plainLabel(QStringLiteral("title_label"), tr("Muster Roster"), body);
    QPushButton* close = flatButton(QStringLiteral("close_button"), glyph(0xE70C), body);
    IconGlyph::apply(close, 16);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(20, 10, 20, 10);
    titleRow->addWidget(title);
    titleRow->addStretch();
    titleRow->addWidget(close);
    auto* separator = new QWidget(body);
    separator->setObjectName(QStringLiteral("head_separator"));
    separator->setFixedHeight(1);

    // Count row.
    m_classCombo = new CCommonComboBox(body);
    m_classCombo->setObjectName(QStringLiteral("current_class"));
    m_classCombo->setFixedSize(96, 24);
    m_classCombo->setElideWidth(25);
    m_classCombo->setNeedShowNoData(false);
    m_classCombo->setNeedShowCurrentData(true);
    m_classCombo->setMaxVisibleItems(4);
    QLabel* classIcon = plainLabel(QStringLiteral("icon_label"), glyph(0xE712), m_classCombo);
    IconGlyph::apply(classIcon, 12);
    classIcon->setGeometry(6, 0, 14, 24);
    // The glyph lies on top of the selector, so without this a click on it would not open the
    // list.
    classIcon->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_tutorNameLabel = new CElidedLabel(body);
    m_tutorNameLabel->setObjectName(QStringLiteral("tutor_name_label"));
    m_tutorNameLabel->setTextFormat(Qt::PlainText);
    QFont tutorFont(QStringLiteral(YQ_UI_FONT_FAMILY));
    tutorFont.setPixelSize(11);
    tutorFont.setWeight(QFont::Normal);
    m_tutorNameLabel->setTextFont(tutorFont);
    m_tutorNameLabel->setElideWidth(20);
    // The glyph beside the name covers x from 4 to 18, so the text starts right after it.
    m_tutorNameLabel->setPaddingLeft(18);
    m_tutorNameLabel->setFixedSize(96, 24);
    QLabel* tutorIcon = plainLabel(QStringLiteral("tutor_icon_label"), glyph(0xE712), m_tutorNameLabel);
    IconGlyph::apply(tutorIcon, 12);
    tutorIcon->setGeometry(4, 0, 14, 24);

    // The captions start empty because their wording depends on the role; applyCountCaptions fills
    // them at the end of the constructor.
    m_onlineCaption = plainLabel(QStringLiteral("online_label"), QString(), body);
    m_onlineNum = plainLabel(QStringLiteral("online_num"), QStringLiteral("0"), body);
    m_onlineCount = plainLabel(QStringLiteral("online_count"), QStringLiteral("/0"), body);
    m_signedCaption = plainLabel(QStringLiteral("signed_label"), QString(), body);
    m_signedNum = plainLabel(QStringLiteral("singed_num"), QStringLiteral("0"), body);
    m_signedCount = plainLabel(QStringLiteral("singed_count"), QStringLiteral("/0"), body);
    QPushButton* clear = flatButton(QStringLiteral("clear_button"), tr("Clear permutation"), body);
    clear->setFixedSize(90, 24);
    connect(clear, &QPushButton::clicked, this, [this] {
        // The reset must come first, so that the request carries page 1 and no filters. It also
        // empties the class selector, which the reply then fills again.
        initUI();
        requestChanged();
        StudentsUi::track(QStringLiteral("hmcwinclepx"));
    });
    auto* countRow = new QHBoxLayout;
    countRow->setContentsMargins(0, 0, 0, 0);
    countRow->setSpacing(0);
    countRow->addWidget(m_classCombo);
    countRow->addWidget(m_tutorNameLabel);
    countRow->addSpacing(50);
    countRow->addWidget(m_onlineCaption);
    countRow->addWidget(m_onlineNum);
    countRow->addWidget(m_onlineCount);
    countRow->addSpacing(30);
    countRow->addWidget(m_signedCaption);
    countRow->addWidget(m_signedNum);
    countRow->addWidget(m_signedCount);
    countRow->addStretch();
    countRow->addWidget(clear);

    QWidget* header = buildHeader(body);

    m_rosterList = new QListWidget(body);
    m_rosterList->setObjectName(QStringLiteral("roster_list"));
    m_rosterList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_rosterList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rosterList->setAutoScroll(false);
    m_rosterList->setSelectionMode(QAbstractItemView::NoSelection);
    m_rosterList->setFocusPolicy(Qt::NoFocus);
    m_rosterList->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);

    m_prevButton = flatButton(QStringLiteral("prev_page_button"), tr("Prev Page"), body);
    m_prevButton->setFixedWidth(60);
    m_nextButton = flatButton(QStringLiteral("next_page_button"), tr("Next Page"), body);
    m_nextButton->setFixedWidth(60);
    m_pageLabel = plainLabel(QStringLiteral("muster_page"), tr("No %1/%2 Page").arg(1).arg(1), body);
    auto* pager = new QHBoxLayout;
    pager->setContentsMargins(0, 0, 0, 0);
    pager->setSpacing(0);
    pager->addStretch();
    pager->addWidget(m_prevButton);
    pager->addSpacing(17);
    pager->addWidget(m_pageLabel);
    pager->addSpacing(17);
    pager->addWidget(m_nextButton);
    pager->addStretch();
    updatePager();

    auto* content = new QVBoxLayout;
    content->setContentsMargins(20, 10, 20, 0);
    content->setSpacing(0);
    content->addLayout(countRow);
    content->addSpacing(10);
    content->addWidget(header);
    content->addWidget(m_rosterList);
    content->addSpacing(7);
    content->addLayout(pager);

    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    bodyLayout->addLayout(titleRow);
    bodyLayout->addWidget(separator);
    bodyLayout->addLayout(content);
    bodyLayout->addSpacing(17);

    setStyleSheet(QStringLiteral(
        "QWidget#main_widget{background:rgba(69, 69, 69, 1);border-radius:8px;}"
        "QLabel{background:transparent;" YQ_UI_FONT_CSS "font-size:12px;color:rgba(255, 255, 255, 0.8);}"
        "QLabel#title_label{font-size:16px;font-weight:500;color:#FFFFFF;}"
        "QWidget#head_separator{background:rgba(255, 255, 255, 0.1);}"
        "QLabel#online_num,QLabel#singed_num{color:#44D27D;}"
        "QPushButton{border:none;background:transparent;color:rgba(255, 255, 255, 0.8);font-size:12px;}"
        "QPushButton#close_button{color:rgba(255, 255, 255, 0.5);}"
        "QPushButton#clear_button{border:1px solid rgba(255, 255, 255, 0.3);border-radius:4px;}"
        "QPushButton:disabled{color:rgba(255, 255, 255, 0.2);}"
        "QWidget#horizontal_header{background:rgba(255, 255, 255, 0.05);}"
        "QListWidget#roster_list{background:transparent;border:none;outline:none;}"
        "QListWidget#roster_list::item{min-height:35px;max-height:35px;border:none;}"
        "QLabel#tutor_name_label{color:#FFFFFF;}"
        // The class glyph sits inside the selector's left edge, in the selector's own dark text
        // colour (the selector keeps its light box).
        "QComboBox#current_class{padding-left:18px;}"
        "QLabel#icon_label{color:#333333;}"));
}

// Creates the filter menus, the version glyph and the two sort headers, and ties each to the query
// field it controls. The choices are filled in before the selection signals are connected, so
// nothing emitted while filling can start a request.
QWidget* FormMusterRoster::buildHeader(QWidget* parent)
{
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("horizontal_header"));
    header->setFixedHeight(36);
    header->setAttribute(Qt::WA_StyledBackground);

    auto comboHeader = [header](const QString& name, const QString& text) {
        auto* label = new CComboLabel(header);
        label->setObjectName(name);
        label->setLabelText(text);
        label->setArrowButtonText(glyph(0xE614), 12);
        return label;
    };
    m_headerStudent = comboHeader(QStringLiteral("header_student"), tr("All Student"));
    initStudentOnline(m_headerStudent);
    m_headerDevice = comboHeader(QStringLiteral("header_device"), tr("Class Device"));
    initStudentDevice(m_headerDevice);
    m_headerSigned = comboHeader(QStringLiteral("signed_status"), tr("Signed Status"));
    initSignState(m_headerSigned);
    // The address of the member is passed on, so one handler serves the three filters. The device
    // filter differs only in that it is not tracked.
    connect(m_headerStudent, &CComboLabel::sigSelectionChanged, this, [this](const QString& value) {
        onFilterChosen(&m_online, value);
        StudentsUi::track(QStringLiteral("hmcwinshxuline"));
    });
    connect(m_headerDevice, &CComboLabel::sigSelectionChanged, this,
            [this](const QString& value) { onFilterChosen(&m_deviceType, value); });
    connect(m_headerSigned, &CComboLabel::sigSelectionChanged, this, [this](const QString& value) {
        onFilterChosen(&m_signState, value);
        StudentsUi::track(QStringLiteral("hmcwinshxusign"));
    });

    auto* versionBox = new QWidget(header);
    QLabel* version = plainLabel(QStringLiteral("header_version"), tr("Version"), versionBox);
    m_versionGlyph = new CCommonLabel(versionBox);
    m_versionGlyph->setObjectName(QStringLiteral("version_tip"));
    IconGlyph::apply(m_versionGlyph, 12);
    m_versionGlyph->setText(glyph(0xE701));
    m_versionGlyph->setCursor(Qt::PointingHandCursor);
    // Queued, so the tip window is created or deleted from the event loop and not in the middle of
    // the glyph's own mouse handling.
    connect(m_versionGlyph, &CCommonLabel::sigMouseEnter, this, &FormMusterRoster::showVersionTip, Qt::QueuedConnection);
    auto* versionLayout = new QHBoxLayout(versionBox);
    versionLayout->setContentsMargins(0, 0, 0, 0);
    versionLayout->setSpacing(2);
    versionLayout->addWidget(version);
    versionLayout->addWidget(m_versionGlyph);

    m_coinSort = new CSortIndicatorLabel(header);
    m_coinSort->setObjectName(QStringLiteral("prism_coin"));
    m_coinSort->setLabelText(tr("Prism Coins"));
    m_praiseSort = new CSortIndicatorLabel(header);
    m_praiseSort->setObjectName(QStringLiteral("praised_num"));
    m_praiseSort->setLabelText(tr("Prased Num"));
    // Both sorts start unchecked, in line with an empty m_sortType, and this is done before their
    // signals are connected.
    m_coinSort->setChecked(false);
    m_praiseSort->setChecked(false);
    // onSortToggled reads isChecked, so the header must have updated its checked state before it
    // emits this signal.
    connect(m_coinSort, &CSortIndicatorLabel::sigAscendOrder, this,
            [this](bool ascending) { onSortToggled(m_coinSort, ascending); });
    connect(m_praiseSort, &CSortIndicatorLabel::sigAscendOrder, this,
            [this](bool ascending) { onSortToggled(m_praiseSort, ascending); });
    QLabel* answers = plainLabel(QStringLiteral("answer_info"), tr("Answer Info"), header);

    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(20, 0, 10, 0);
    layout->setSpacing(0);
    layout->addWidget(m_headerStudent);
    layout->addSpacing(55);
    layout->addWidget(m_headerDevice);
    layout->addSpacing(30);
    layout->addWidget(versionBox);
    layout->addSpacing(30);
    layout->addWidget(m_headerSigned);
    layout->addSpacing(15);
    layout->addWidget(m_coinSort);
    layout->addSpacing(10);
    layout->addWidget(m_praiseSort);
    layout->addSpacing(10);
    layout->addStretch();
    layout->addWidget(answers);
    return header;
}

void FormMusterRoster::initStudentOnline(CComboLabel* label)
{
    // Each entry pairs the text shown with the value sent. The empty value stands for no
    // restriction, and the strings go into the query unchanged.
    label->setComboList({{tr("unlimited"), QString()},
                         {tr("online"), QStringLiteral("true")},
                         {tr("offline"), QStringLiteral("false")}});
}

void FormMusterRoster::initStudentDevice(CComboLabel* label)
{
    // The values are the same nine that getDeviceTypeStr recognises. A new device has to be added
    // in both places, or it could be chosen here while its rows show "--".
    label->setComboList({{tr("all device"), QString()},
                         {tr("Windows PC"), QStringLiteral("QT_PC")},
                         {tr("Mac PC"), QStringLiteral("QT_MAC")},
                         {tr("Android Phone"), QStringLiteral("ANDROID")},
                         {tr("Android Ipad"), QStringLiteral("ANDROID_PAD")},
                         {tr("iOS Phone"), QStringLiteral("IOS")},
                         {QStringLiteral("ipad"), QStringLiteral("IPAD")},
                         {tr("Applet"), QStringLiteral("APPLET")},
                         {tr("Android HD"), QStringLiteral("ANDROID_HD")},
                         {tr("iOS HD"), QStringLiteral("IOS_HD")}});
}

void FormMusterRoster::initSignState(CComboLabel* label)
{
    // The values are the constants that updateSignState compares with, so a filter and the rows it
    // brings agree on the state.
    label->setComboList({{tr("unlimited"), QString()},
                         {tr("onTime"), QLatin1String(kOnTime)},
                         {tr("beLate"), QLatin1String(kLate)},
                         {tr("noSign"), QLatin1String(kNoSign)}});
}

void FormMusterRoster::applyCountCaptions()
{
    const bool tutor = CYqYavCore::instance()->isTutor();
    setTextBlocked(m_onlineCaption, tutor ? tr("Class Online Num: ") : tr("Online Num: "));
    setTextBlocked(m_signedCaption, tutor ? tr("Class Signed Num: ") : tr("Signed Num: "));
}

// Puts the controls and the query fields back to their start without asking for data; the caller
// must follow with requestChanged. The rows, counts and pager on screen stay as they are until the
// reply arrives.
void FormMusterRoster::initUI()
{
    // Emptying the selector reports index -1, which asks for nothing.
    m_classCombo->clear();
    m_tutorNameLabel->setText(QString());
    m_coinSort->setChecked(false);
    m_praiseSort->setChecked(false);
    // The menus' marks follow the cleared filters.
    for (CComboLabel* label : {m_headerStudent, m_headerDevice, m_headerSigned})
        label->setSelection(QString());
    applyCountCaptions();
    // The page and the query fields are reset after the controls, so the next request starts from
    // page 1 with no filter or sort.
    m_curPageIndex = 1;
    m_deviceType.clear();
    m_online.clear();
    m_signState.clear();
    m_sortType.clear();
}

// Takes entries from the front until none are left, so an empty list is fine.
void FormMusterRoster::clearMusterRosterDetail()
{
    while (m_rosterList->count() > 0) {
        QListWidgetItem* entry = m_rosterList->takeItem(0);
        delete m_rosterList->itemWidget(entry);
        // takeItem ends the list's ownership of the entry, so it has to be deleted here.
        delete entry;
    }
}

// The one place that emits a query, and always the complete one: page, class, three filters and
// sort. Callers must therefore update the fields before calling it. A field left empty puts no
// restriction on the result.
void FormMusterRoster::requestChanged()
{
    emit sigGetMusterRoster(CYqYavCore::instance()->isAiTutor(), m_curPageIndex, curTutorId(), m_deviceType, m_online,
                            m_signState, m_sortType);
}

QString FormMusterRoster::curTutorId() const
{
    // isHidden is true only when the selector itself was hidden, whereas isVisible would also be
    // false while the window is not yet shown. In that case the chosen class still counts.
    if (m_classCombo->isHidden())
        return QString();
    // The "All Class" entry holds an empty id, and an empty selector has no data, so both give an
    // empty string.
    return m_classCombo->currentData().toString();
}

// With 3 pages, page 1 allows only next, page 2 both and page 3 only previous. With a total of 0
// or 1, both checks fail whatever the index.
bool FormMusterRoster::canGotoPrevPage() const
{
    return m_totalPageNum >= 2 && m_curPageIndex > 1;
}

bool FormMusterRoster::canGotoNextPage() const
{
    return m_totalPageNum >= 2 && m_curPageIndex < m_totalPageNum;
}

// Has to be called after a change of the total or the current page, since the buttons do not
// follow the fields by themselves.
void FormMusterRoster::updatePager()
{
    m_prevButton->setEnabled(canGotoPrevPage());
    m_nextButton->setEnabled(canGotoNextPage());
}

// Applies one reply: counts and page text first, then the class selector, the pager and the rows.
// Negative counts are shown as 0.
void FormMusterRoster::updateMusterRosterDetail(const MusterRosterInfo& info)
{
    const CYqYavCore* core = CYqYavCore::instance();
    setTextBlocked(m_onlineNum, QString::number(qMax(0, info.onlineStuCount)));
    setTextBlocked(m_onlineCount, QStringLiteral("/%1").arg(qMax(0, info.stuCount)));
    setTextBlocked(m_signedNum, QString::number(qMax(0, info.signOnCount)));
    setTextBlocked(m_signedCount, QStringLiteral("/%1").arg(qMax(0, info.stuCount)));
    // The index is this window's own, so the text is right only if the reply answers the latest
    // request. An empty result with a total of 0 still reads as page 1 of 1.
    setTextBlocked(m_pageLabel, tr("No %1/%2 Page").arg(m_curPageIndex).arg(qMax(info.totalPage, 1)));

    const bool tutor = core->isTutor();
    // An AI lesson has no classes to choose.
    m_classCombo->setVisible(!tutor && !core->isAiLesson());
    m_tutorNameLabel->setVisible(tutor);
    if (tutor)
        m_tutorNameLabel->setText(core->loginInfo.selfInfo.name);
    // An empty current text means that the selector was not filled yet or was cleared by initUI.
    // Filling it on every reply would throw the user's choice back to "All Class".
    if (!core->isAiLesson() && core->isSelfTeacher() && !tutor && m_classCombo->currentText().isEmpty())
        initClassTutorCombo(info.tutors);

    // The total is stored as received and before updatePager reads it; a total of 0 disables both
    // buttons.
    m_totalPageNum = info.totalPage;
    updatePager();

    // A reply replaces the page and does not add to it, so the old rows go first.
    clearMusterRosterDetail();
    addItems(info.examCount, info.studentStatises);
    m_rosterList->update();
}

void FormMusterRoster::addItems(int examCount, const QList<StudentStatise>& list)
{
    for (const StudentStatise& statise : list)
        addItem(examCount, statise);
}

void FormMusterRoster::addItem(int examCount, const StudentStatise& statise)
{
    // Constructed with the list as parent, the entry appends itself, which keeps the order of the
    // reply. It is therefore already in the list when the row widget is set.
    auto* entry = new QListWidgetItem(m_rosterList);
    // The same 35 px as the item height in the window's style sheet.
    entry->setSizeHint(QSize(0, 35));
    m_rosterList->setItemWidget(entry, new MusterRosterItem(examCount, statise, m_rosterList));
}

// Signals stay blocked throughout, because filling the selector changes its index and
// onClassChosen would answer a reply with another request. With two tutors the entries are "All
// Class" at 0 and the tutors at 1 and 2, each carrying its user id.
void FormMusterRoster::initClassTutorCombo(const QList<TutorInfo>& tutors)
{
    const bool blocked = m_classCombo->blockSignals(true);
    m_classCombo->clear();
    m_classCombo->insert(0, tr("All Class"), QString());
    for (const TutorInfo& tutor : tutors)
        m_classCombo->insert(m_classCombo->count(), tutor.name, tutor.userId);
    // Selects "All Class", which matches the empty id sent while the selector was still empty.
    m_classCombo->setCurrentIndex(0);
    m_classCombo->blockSignals(blocked);
}

// The index moves at once, but the page text and the buttons follow only with the reply. If there
// is no previous page, the current one is asked for again.
void FormMusterRoster::gotoPrevPage()
{
    if (canGotoPrevPage())
        --m_curPageIndex;
    requestChanged();
}

void FormMusterRoster::gotoNextPage()
{
    // On page 3 of 3 the index stays at 3, so it cannot run past the last known total.
    if (canGotoNextPage())
        ++m_curPageIndex;
    requestChanged();
}

// Writes the value into the query field that the pointer names. The page goes back to 1 because
// the new filter may leave fewer pages than the current index.
void FormMusterRoster::onFilterChosen(QString* filter, const QString& value)
{
    m_curPageIndex = 1;
    *filter = value;
    requestChanged();
}

// Only one sort is in force at a time. Checking praise in ascending order sends "PRAISE_COUNT_ASC"
// and unchecks the coin header; unchecking praise again clears the sort type, so the request
// carries no sort.
void FormMusterRoster::onSortToggled(CSortIndicatorLabel* header, bool ascending)
{
    m_curPageIndex = 1;
    const bool praise = header == m_praiseSort;
    if (!header->isChecked())
        m_sortType.clear();
    else if (praise)
        m_sortType = QLatin1String(ascending ? "PRAISE_COUNT_ASC" : "PRAISE_COUNT_DESC");
    else
        m_sortType = QLatin1String(ascending ? "COIN_COUNT_ASC" : "COIN_COUNT_DESC");
    (praise ? m_coinSort : m_praiseSort)->setChecked(false);
    // Sent after both headers and the sort type are settled, so what is shown agrees with what is
    // asked.
    requestChanged();
}

void FormMusterRoster::onClassChosen(int index)
{
    // Index -1 means that the selector has just been emptied, which is no choice of a class.
    if (index < 0)
        return;
    // The class's query keeps the filters and the sort the headers show.
    m_curPageIndex = 1;
    requestChanged();
}

// The tip lives only while the mouse is over the glyph: it is created on entering and deleted on
// leaving.
void FormMusterRoster::showVersionTip(bool enter)
{
    if (!enter) {
        if (m_versionTip)
            m_versionTip->close();
        // Relies on m_versionTip turning null once the tip is deleted; the check for creating a
        // new tip on the next enter depends on that.
        delete m_versionTip.data();
        return;
    }
    if (!m_versionTip)
        m_versionTip = new CTipsWidget(this, true, QStringLiteral("#000000"), QStringLiteral("#FFFFFF"), 4, false);
    m_versionTip->setText(
        tr("If the student version displays \"old\", it means that the current device is not the latest version. "
           "If the student can not use the classroom function normally, the student can be reminded to update the "
           "client before entering the classroom"));
    // The size must be settled before the move below, which uses the tip's width and height.
    m_versionTip->adjustSize();
    m_versionTip->show();
    const QPoint top = m_versionGlyph->mapToGlobal(QPoint(m_versionGlyph->width() / 2, 0));
    // Centres the tip over the glyph with its lower edge at the glyph's top. For a tip of 200 x 60
    // and a top centre at (500, 300), it goes to (400, 240).
    m_versionTip->move(top.x() - m_versionTip->width() / 2, top.y() - m_versionTip->height());
}

// When the window loses activation it is raised again, so it stays above its sibling windows
// without taking the focus back. The event still goes on to the base class.
bool FormMusterRoster::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate)
        raise();
    return QWidget::event(event);
}
