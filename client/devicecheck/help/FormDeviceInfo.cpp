#include "FormDeviceInfo.h"

#include "CHelpListItem.h"
#include "CHelpSelfCheck.h"
#include "CYqYavCore.h"
#include "DeviceCheckStyle.h"
#include "HelpCenterStyle.h"
#include "YqTrackAgent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct RowInfo {
    const char* key;
    const char* title;
    const char* icon;
};

const RowInfo kRows[] = {
    {"cpuUtility", QT_TRANSLATE_NOOP("FormDeviceInfo", "CPU Utilization"), "test_cpu"},
    {"memoryOccupancy", QT_TRANSLATE_NOOP("FormDeviceInfo", "Memory Avaliable"), "test_mem"},
    {"netDelay", QT_TRANSLATE_NOOP("FormDeviceInfo", "Network Delay"), "test_net"},
    {"serverDelay", QT_TRANSLATE_NOOP("FormDeviceInfo", "Service Delay"), "test_service"},
    {"MICRO", QT_TRANSLATE_NOOP("FormDeviceInfo", "Microphone"), "test_mic"},
    {"sysVersion", QT_TRANSLATE_NOOP("FormDeviceInfo", "System Version"), "test_os"},
    {"cltVersion", QT_TRANSLATE_NOOP("FormDeviceInfo", "Exe Version"), "test_version"},
};

// Analytics names of the recorded texts; the client version has none.
const QMap<QString, QString>& analyticsNames()
{
    static const QMap<QString, QString> names{
        {QStringLiteral("cpuUtility"), QStringLiteral("cpu")},      {QStringLiteral("memoryOccupancy"), QStringLiteral("mem")},
        {QStringLiteral("netDelay"), QStringLiteral("net")},        {QStringLiteral("serverDelay"), QStringLiteral("service")},
        {QStringLiteral("MICRO"), QStringLiteral("mic")},           {QStringLiteral("sysVersion"), QStringLiteral("os")}};
    return names;
}

} // namespace

FormDeviceInfo::FormDeviceInfo(QWidget* parent)
    : QWidget(parent)
    , m_check(new CHelpSelfCheck(CHelpSelfCheck::Mode::Rows, this))
{
    const bool student = CYqYavCore::instance()->isSelfStudent();
    QVBoxLayout* main = HelpCenterStyle::pageLayout(this, QStringLiteral("FormDeviceInfo"));
    HelpCenterStyle::header(this, main, tr("Device Info"), &m_back, &m_close);

    auto* rows = new QVBoxLayout;
    // Tighter than the rows' 13 px so that seven rows and the bottom line fit in 502 px with the
    // fonts available here.
    rows->setContentsMargins(0, 12, 0, 10);
    rows->setSpacing(8);
    for (const RowInfo& info : kRows) {
        auto* item = new CHelpListItem(tr(info.title), this);
        item->setIconLabel(QStringLiteral(":/res/images/help_center/%1.png").arg(QLatin1String(info.icon)));
        rows->addWidget(item);
        m_rows.insert(QLatin1String(info.key), item);
    }
    main->addLayout(rows);
    main->addStretch();
    main->addWidget(DeviceCheckStyle::label(this, QStringLiteral("bottom_separator"), QString()));

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(20, 10, 20, 10);
    QLabel* tip = DeviceCheckStyle::label(this, QStringLiteral("tip_label"), tr("You can also try to re-enter the classroom"));
    if (student) {
        bottom->addWidget(tip, 0, Qt::AlignCenter);
    } else {
        bottom->addWidget(tip);
        bottom->addStretch();
        m_online = new QPushButton(tr("Online"), this);
        m_online->setObjectName(QStringLiteral("online_help"));
        m_online->setFlat(true);
        m_online->setFocusPolicy(Qt::NoFocus);
        m_online->setEnabled(false);
        m_online->setCursor(Qt::ForbiddenCursor);
        bottom->addWidget(m_online);
        connect(m_online, &QPushButton::clicked, this, [this] { emit sigGotoOnlineHelp(isDeviceNormal()); });
    }
    main->addLayout(bottom);

    connect(m_back, &QPushButton::clicked, this, [this] { emit sigGotoCommonQuestion(isDeviceNormal()); });
    connect(m_close, &QPushButton::clicked, this, &FormDeviceInfo::sigClose);
    connect(m_check, &CHelpSelfCheck::sigResult, this,
            [this](const QString& key, bool ok, const QString& data, const QString& evaluate, const QString& tip,
                   const QString&) { broadcastDeviceInfo(key, ok, data, evaluate, tip); });
}

FormDeviceInfo::~FormDeviceInfo()
{
    stopDetect();
}

void FormDeviceInfo::startDetect()
{
    stopDetect();
    clearDetetedData();
    m_check->start();
}

void FormDeviceInfo::stopDetect()
{
    m_check->stop();
    setOnlineHelpButtonEnable(false);
}

void FormDeviceInfo::clearDetetedData()
{
    for (CHelpListItem* item : qAsConst(m_rows))
        item->clear();
}

bool FormDeviceInfo::isDeviceNormal() const
{
    return m_check->isDeviceNormal();
}

void FormDeviceInfo::setOnlineHelpButtonEnable(bool enable)
{
    if (!m_online || m_online->isEnabled() == enable)
        return;
    m_online->setEnabled(enable);
    m_online->setCursor(enable ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
}

void FormDeviceInfo::broadcastDeviceInfo(const QString& key, bool ok, const QString& data, const QString& evaluate,
                                         const QString& tip)
{
    if (CHelpListItem* item = m_rows.value(key)) {
        item->stopLoading(ok);
        item->setHelpData(data);
        item->setHelpEvaluate(evaluate);
        item->setEvaluateProperty(ok);
        item->setHelpTip(tip);
    }
    const bool complete = m_check->isComplete();
    setOnlineHelpButtonEnable(complete);
    if (!complete)
        return;
    QMap<QString, QString> params;
    const QMap<QString, QString>& texts = m_check->texts();
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const QString name = analyticsNames().value(it.key());
        if (!name.isEmpty())
            params.insert(name, it.value());
    }
    YqTrackAgent::instance()->onEventTriger4NormalType(
        isDeviceNormal() ? QStringLiteral("tdtestpass") : QStringLiteral("tdtestfailure"), params, QStringLiteral("0090"));
}

void FormDeviceInfo::paintEvent(QPaintEvent*)
{
    HelpCenterStyle::paintBackground(this);
}
