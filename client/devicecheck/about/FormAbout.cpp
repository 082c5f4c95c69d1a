/*
 * Builds a fixed-size dialog on top of a mask and shows in one label how the update check stands.
 * The label starts with the "checking" text, and whoever runs the check later calls
 * checkUpdateResult() or checkUpdateFailed() to replace it. The update button is created hidden
 * and appears only with a positive result. Clicks are passed on as signals, so the dialog neither
 * checks nor updates anything itself.
 */
#include "FormAbout.h"

#include "CMaskWidget.h"
#include "CYqYavCore.h"
#include "DeviceCheckStyle.h"
#include "OutsideClose.h"
#include "WidgetFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The # selectors match the object names given in the constructor; renaming a widget there
// silently drops its rules here. YQ_UI_FONT_CSS is joined in as a neighbouring string literal, so
// it must stay a macro that expands to one.
const char kStyle[] =
    "QWidget#main_widget{background:#FFFFFF;border-radius:6px;}"
    "QLabel{" YQ_UI_FONT_CSS "}"
    "QLabel#title_label{min-width:150px;max-width:150px;min-height:25px;max-height:25px;font-size:18px;"
    "font-weight:bold;color:rgba(51,51,51,1);}"
    "QPushButton#close_button{min-width:20px;max-width:20px;min-height:20px;max-height:20px;margin-right:20px;"
    "border:0px;background:transparent;color:#9F9F9F;}"
    "QPushButton#close_button:hover,QPushButton#close_button:pressed{color:#585858;}"
    "QPushButton#close_button:disabled{color:#E5E5E5;}"
    "QLabel#separator_label{min-height:1px;max-height:1px;background:rgba(244,244,244,1);}"
    "QLabel#logo_label{border-image:url(:res/images/versionlogo.png);}"
    "QLabel#version_label{min-width:200px;max-width:200px;min-height:30px;max-height:30px;font-size:15px;"
    "color:rgba(51,51,51,1);}"
    "QLabel#update_label{min-width:200px;max-width:200px;min-height:30px;max-height:30px;font-size:13px;color:grey;}";

// Set on the button itself, where it takes precedence over the rules of the dialog's sheet.
const char kUpdateButtonStyle[] =
    "QPushButton{border-style:solid;border-width:0px;border-radius:6px;background-color:#F32735;font-size:13px;"
    "font-weight:400;color:#ffffff;}";

QLabel* centred(QWidget* parent, const QString& name, const QString& text)
{
    QLabel* label = DeviceCheckStyle::label(parent, name, text);
    label->setAlignment(Qt::AlignCenter);
    // Leaves a right click on the label to its parent instead of handling it in the label.
    label->setContextMenuPolicy(Qt::NoContextMenu);
    return label;
}

} // namespace

// The form becomes a child of a new mask laid over the given parent, so parentWidget() is the mask
// from here on.
FormAbout::FormAbout(QWidget* parent)
    : QWidget(new CMaskWidget(parent, 0))
{
    DeviceCheckStyle::registerResources();
    setObjectName(QStringLiteral("FormAbout"));
    // The base constructor got no flags, which makes a plain child widget. Qt::Tool turns it into
    // a window of its own, and so the move() in showEvent() takes screen coordinates.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setAttribute(Qt::WA_TranslucentBackground);
    if (auto* mask = qobject_cast<CMaskWidget*>(parentWidget()))
        mask->installWidget(this);
    setFixedSize(340, 470);

    // The visible panel. The dialog itself is translucent, so this child paints the white
    // background, and what lies outside its rounded corners stays see-through. It must keep the
    // dialog's size.
    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("main_widget"));
    main->setAttribute(Qt::WA_StyledBackground);
    main->setGeometry(0, 0, 340, 470);

    QLabel* title = centred(main, QStringLiteral("title_label"), tr("About"));
    QPushButton* close = DeviceCheckStyle::closeButton(main, QStringLiteral("close_button"));
    QLabel* separator = DeviceCheckStyle::label(main, QStringLiteral("separator_label"), QString());
    separator->setFixedWidth(340);
    QLabel* logo = centred(main, QStringLiteral("logo_label"), QString());
    logo->setFixedSize(100, 100);
    CYqYavCore* core = CYqYavCore::instance();
    // The role picks the text and %1 takes the configured version: for a student with version
    // 1.2.3 the untranslated text is "Version V STU 1.2.3".
    const QString version = core->isSelfStudent() ? tr("Version V STU %1") : tr("Version V TEC %1");
    m_version = centred(main, QStringLiteral("version_label"), version.arg(core->appConfig.version));
    m_update = centred(main, QStringLiteral("update_label"), QStringLiteral("正在检查更新..."));
    m_updateButton = new QPushButton(QStringLiteral("立即更新"), main);
    m_updateButton->setObjectName(QStringLiteral("update_button"));
    m_updateButton->setFixedSize(100, 30);
    m_updateButton->setCursor(Qt::PointingHandCursor);
    m_updateButton->setStyleSheet(QLatin1String(kUpdateButtonStyle));
    // Must be hidden explicitly: as a child it would otherwise appear together with the dialog,
    // before any result is known.
    m_updateButton->hide();

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(120, 0, 0, 10);
    titleRow->setSpacing(0);
    titleRow->addStretch();
    titleRow->addWidget(title);
    titleRow->addStretch();
    titleRow->addWidget(close);
    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 20, 0, 20);
    layout->setSpacing(0);
    layout->addLayout(titleRow);
    layout->addWidget(separator);
    layout->addStretch();
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addWidget(m_version, 0, Qt::AlignHCenter);
    layout->addWidget(m_update, 0, Qt::AlignHCenter);
    layout->addWidget(m_updateButton, 0, Qt::AlignHCenter);
    layout->addStretch();
    setStyleSheet(QLatin1String(kStyle));

    connect(m_updateButton, &QPushButton::clicked, this, &FormAbout::sigStartUpdateFromAboutDialog);
    connect(close, &QPushButton::clicked, this, &FormAbout::sigCloseAboutDialog);
    OutsideClose::pressButton(this, {close});
}

QWidget* FormAbout::create(QWidget* lobby)
{
    return new FormAbout(lobby);
}

// On a fresh dialog a negative result changes only the text, and the button stays hidden as the
// constructor left it. Being Q_INVOKABLE, this can be called by name through the meta-object, by
// code that holds just the QWidget from create().
void FormAbout::checkUpdateResult(bool hasNewVersion)
{
    if (hasNewVersion) {
        m_update->setText(QStringLiteral("检测到有新的版本需要更新"));
        m_updateButton->show();
    } else {
        m_update->setText(QStringLiteral("当前已是最新版本"));
    }
}

// Leaves the button alone: an unanswered check gives no version to update to.
void FormAbout::checkUpdateFailed()
{
    m_update->setText(QStringLiteral("检查更新失败，请稍后重试"));
}

// Read from the label, so it is always the text on display; there is no second copy to keep in
// step.
QString FormAbout::versionText() const
{
    return m_version->text();
}

QString FormAbout::updateText() const
{
    return m_update->text();
}

void FormAbout::showEvent(QShowEvent* event)
{
    // Centred over the window the mask covers.
    if (QWidget* mask = parentWidget()) {
        const QRect area = mask->geometry();
        // Half of the spare room goes on each side. Over a mask of 1280 x 720 at (100, 50) the
        // dialog goes to x = 100 + (1280 - 340) / 2 = 570 and y = 50 + (720 - 470) / 2 = 175. Over
        // a mask smaller than the dialog the offset turns negative and the dialog overhangs
        // evenly.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    QWidget::showEvent(event);
}
