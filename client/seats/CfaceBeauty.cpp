/*
 * Builds a fixed-size popup around three pages and keeps tab ids and page indexes equal, so a tab
 * click maps straight to a page. The switch takes another path: onBtFaceSwitch updates the shared
 * appConfig, signals CYqAgoraControl, writes the choice to the user's ini file and sends tracking
 * events. Filter parameters are not held here but in FaceUnity's record, which is saved on hide
 * and on destruction. The switch and the first tab get their initial state before their signals
 * are connected, so opening the popup does not run the handlers.
 */
#include "CfaceBeauty.h"

#include "CBackGround.h"
#include "CSliderPanel.h"
#include "CStikerPanel.h"
#include "BeautySwitch.h"
#include "CYqAgoraControl.h"
#include "CYqYavCore.h"
#include "FaceUnity.h"
#include "WidgetFont.h"
#include "YqTrackAgent.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

const char kBeautyKey[] = "user_data/isBeautyOpen";

void track(const char* eventId)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(QLatin1String(eventId), QStringLiteral("0090"));
}

// The style rules in the constructor select tabs by object name, so a renamed tab loses its look.
QPushButton* tabButton(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCheckable(true);
    button->setChecked(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

CfaceBeauty::CfaceBeauty(QWidget* parent)
    : QWidget(parent)
{
    // Qt closes a popup on a click outside it; with WA_DeleteOnClose that also destroys it, so a
    // plain pointer to the panel goes stale.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    // Must come before mainWidget: rect() has to give 304 by 385 already, as no layout resizes
    // mainWidget later.
    setFixedSize(304, 385);

    auto* mainWidget = new QWidget(this);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    mainWidget->setGeometry(rect());
    auto* mainLayout = new QVBoxLayout(mainWidget);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 10, 20, 10);
    header->setSpacing(0);
    nameLabel = new QLabel(QStringLiteral("美颜设置"), mainWidget);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    faceSwitch = new CSwitchButton(mainWidget);
    faceSwitch->setObjectName(QStringLiteral("faceSwitch"));
    styleBeautySwitch(faceSwitch);
    // Set before the connect, so that showing the stored state cannot rewrite the setting or track
    // an event.
    faceSwitch->setToggle(CYqYavCore::instance()->appConfig.isBeautyOpen);
    connect(faceSwitch, &CSwitchButton::toggled, this, &CfaceBeauty::onBtFaceSwitch);
    header->addWidget(nameLabel, 0, Qt::AlignVCenter);
    header->addStretch();
    header->addWidget(faceSwitch, 0, Qt::AlignVCenter);

    auto* sep = new QLabel(mainWidget);
    sep->setObjectName(QStringLiteral("sep"));

    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(0);
    QPushButton* paramButton = tabButton(QStringLiteral("param_setting_button"), QStringLiteral("美颜"), mainWidget);
    pasterButton = tabButton(QStringLiteral("paster_setting_button"), QStringLiteral("贴纸"), mainWidget);
    backButton = tabButton(QStringLiteral("back_setting_button"), QStringLiteral("背景"), mainWidget);
    const bool backgroundOffered = CYqYavCore::instance()->appConfig.serverAppConfig.openBackgroudMac;
    // Hides only the button. The page is still built at index 2, so ids and indexes agree in both
    // cases.
    backButton->setVisible(backgroundOffered);
    tabRow->addStretch();
    tabRow->addWidget(paramButton);
    tabRow->addWidget(pasterButton);
    tabRow->addWidget(backButton);
    tabRow->addStretch();
    tabGroup = new QButtonGroup(this);
    tabGroup->setExclusive(true);
    // The id is also the page index and the position in the tracking array, so a new tab needs the
    // same number in all three.
    tabGroup->addButton(paramButton, 0);
    tabGroup->addButton(pasterButton, 1);
    tabGroup->addButton(backButton, 2);

    sliderPage = new CSliderPanel(mainWidget);
    stickerPage = new CStikerPanel(mainWidget);
    // Building this page can already act on the filter: if no cell matches the current background
    // name, it clears the background and virtualBackgroundOn.
    backgroundPage = new CBackGround(mainWidget);
    pageLayout = new QStackedLayout;
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->insertWidget(0, sliderPage);
    pageLayout->insertWidget(1, stickerPage);
    pageLayout->insertWidget(2, backgroundPage);

    mainLayout->addLayout(header);
    mainLayout->addWidget(sep);
    mainLayout->addSpacing(15);
    mainLayout->addLayout(tabRow);
    mainLayout->addSpacing(10);
    mainLayout->addLayout(pageLayout);
    mainLayout->addStretch();

    // buttonClicked is emitted for clicks, not for setChecked, so the page is selected separately.
    paramButton->setChecked(true);
    pageLayout->setCurrentIndex(0);
    // A click on the tab already checked is emitted and tracked again. Example: id 1 shows the
    // sticker page and sends zbj_tea_my_tz.
    connect(tabGroup, QOverload<int>::of(&QButtonGroup::buttonClicked), this, [this](int id) {
        pageLayout->setCurrentIndex(id);
        static const char* const ids[] = {"zbj_tea_my_my", "zbj_tea_my_tz", "zbj_tea_my_bj"};
        if (id >= 0 && id < 3)
            track(ids[id]);
    });

    // Only the tabs: the pages have buttons of their own.
    const QString tabStyle = QStringLiteral(
        "QPushButton#param_setting_button,QPushButton#paster_setting_button,QPushButton#back_setting_button{"
        "min-width:70px;max-width:70px;min-height:24px;max-height:24px;background:rgba(0,0,0,0.3);"
        "border:none;font-size:12px;" YQ_UI_FONT_CSS "font-weight:400;color:rgba(255,255,255,0.5);}"
        "QPushButton#param_setting_button:checked,QPushButton#paster_setting_button:checked,"
        "QPushButton#back_setting_button:checked{background:rgba(255,255,255,0.2);color:#FFFFFF;}");
    setStyleSheet(
        QStringLiteral("CfaceBeauty{background:transparent;border:none;}"
                       "QWidget#mainWidget{background:rgb(69,69,69);border-radius:4px;}"
                       "QLabel#nameLabel{min-width:56px;max-width:56px;min-height:20px;max-height:20px;font-size:14px;"
                       YQ_UI_FONT_CSS "font-weight:400;color:#FFFFFF;line-height:20px;}"
                       "QLabel#sep{min-height:1px;max-height:1px;background:rgba(255,255,255,0.1);}")
        + tabStyle
        + QStringLiteral("QPushButton#param_setting_button{border-top-left-radius:4px;border-bottom-left-radius:4px;}"
                         "QPushButton#back_setting_button{border-top-right-radius:4px;border-bottom-right-radius:4px;}"));
    // The sticker tab ends the row when the background tab is not offered.
    pasterButton->setStyleSheet(
        backgroundOffered
            ? QStringLiteral("QPushButton#paster_setting_button{border-top-right-radius:0px;border-bottom-right-radius:0px;}")
            : QStringLiteral("QPushButton#paster_setting_button{border-top-right-radius:4px;border-bottom-right-radius:4px;}"));

    connect(this, &CfaceBeauty::sigHandleTransForm, CYqAgoraControl::instance(), &CYqAgoraControl::onHandleTransForm);
}

CfaceBeauty::~CfaceBeauty()
{
    // Covers a panel deleted while still visible: when QWidget's destructor hides it, this class's
    // hideEvent can no longer run.
    FaceUnity::saveFaceUnityParams();
}

void CfaceBeauty::onBtFaceSwitch(bool on)
{
    CYqYavCore* core = CYqYavCore::instance();
    // Set before the signal, so that a slot called directly by the emit reads the new value.
    core->appConfig.isBeautyOpen = on;
    emit sigHandleTransForm();

    // Written whether or not the key is there yet, so that the choice survives a restart.
    QSettings settings(core->getUserInfoFilePath(), QSettings::IniFormat);
    settings.setValue(QLatin1String(kBeautyKey), on);
    settings.sync();

    // Switching on reports the sticker and the background only if they are in use; switching off
    // reports all three closes regardless. Example: with a sticker and no background, on sends
    // beauty_open and beauty_sticker_open, off sends three events.
    if (on) {
        track("beauty_open");
        FaceUnity::FaceUnityParams* params = FaceUnity::getFaceUnityParams();
        if (params && !params->curStickerName.isEmpty())
            track("beauty_sticker_open");
        if (core->virtualBackgroundOn)
            track("beauty_vb_open");
    } else {
        track("beauty_close");
        track("beauty_sticker_close");
        track("beauty_vb_close");
    }
}

void CfaceBeauty::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    FaceUnity::saveFaceUnityParams();
}
