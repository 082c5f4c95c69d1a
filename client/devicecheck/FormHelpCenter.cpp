/*
 * Stacks three help pages in one frameless window and switches between them. The pages do not know
 * each other: they emit a request to go elsewhere, and this window turns it into one of its show
 * methods, passing on whether the devices were found in order. A close request from a page or from
 * outside leaves as sigClose; the window does not close itself. The constructor picks the first
 * page by the user's role.
 */
#include "FormHelpCenter.h"

#include "CMaskWidget.h"
#include "CYqYavCore.h"
#include "FormCommonQuestion.h"
#include "FormDeviceInfo.h"
#include "FormOnlineHelp.h"
#include "OutsideClose.h"
#include "YqTrackAgent.h"

#include <QShowEvent>
#include <QStackedLayout>

namespace {

void track(const char* event)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(QLatin1String(event), QStringLiteral("0090"));
}

} // namespace

// The form's parent is the new cover, not the widget passed in; the cast below and showEvent()
// both rely on that.
FormHelpCenter::FormHelpCenter(QWidget* parent)
    : QWidget(new CMaskWidget(parent, 0), Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormHelpCenter"));
    setFixedSize(650, 502);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setAttribute(Qt::WA_TranslucentBackground);
    static_cast<CMaskWidget*>(parentWidget())->installWidget(this);

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(8, 8, 8, 8);
    m_stack->setSpacing(0);
    m_deviceInfo = new FormDeviceInfo(this);
    m_commonQuestion = new FormCommonQuestion(this);
    m_onlineHelp = new FormOnlineHelp(this);
    m_stack->addWidget(m_deviceInfo);
    m_stack->addWidget(m_commonQuestion);
    m_stack->addWidget(m_onlineHelp);

    // The signals that lead to the common questions or the online help carry a bool, which arrives
    // as deviceOk.
    connect(m_deviceInfo, &FormDeviceInfo::sigGotoOnlineHelp, this, &FormHelpCenter::showOnlineHelp);
    connect(m_deviceInfo, &FormDeviceInfo::sigGotoCommonQuestion, this, &FormHelpCenter::showCommonQuestion);
    connect(m_deviceInfo, &FormDeviceInfo::sigClose, this, &FormHelpCenter::sigClose);
    connect(m_commonQuestion, &FormCommonQuestion::sigGotoDeviceInfo, this, &FormHelpCenter::showDeviceInfo);
    connect(m_commonQuestion, &FormCommonQuestion::sigGotoOnlineHelp, this, &FormHelpCenter::showOnlineHelp);
    connect(m_commonQuestion, &FormCommonQuestion::sigClose, this, &FormHelpCenter::sigClose);
    connect(m_onlineHelp, &FormOnlineHelp::sigGotoCommonQuestion, this, &FormHelpCenter::showCommonQuestion);
    connect(m_onlineHelp, &FormOnlineHelp::sigClose, this, &FormHelpCenter::sigClose);
    // Closed from outside, the help centre closes as from any page's close button.
    OutsideClose::runRoad(this, [this] { emit sigClose(); });

    // A student lands on the common questions while the check runs, so the page is shown with
    // deviceOk true: the error tip stays hidden at the start. For others showDeviceInfo() starts
    // the detection itself.
    if (!CYqYavCore::instance()->isSelfStudent()) {
        showDeviceInfo();
    } else {
        m_commonQuestion->startDetect();
        track("rhct");
        showCommonQuestion(true);
    }
}

FormHelpCenter::~FormHelpCenter()
{
    // Pages first: each stops its own measuring.
    delete m_onlineHelp;
    // Deleting a child takes it off its parent's list, so the base destructor does not delete it
    // again.
    delete m_commonQuestion;
    delete m_deviceInfo;
}

QWidget* FormHelpCenter::currentPage() const
{
    return m_stack->currentWidget();
}

// Detection starts anew on every visit, also when the user comes back from the common questions.
void FormHelpCenter::showDeviceInfo()
{
    m_stack->setCurrentWidget(m_deviceInfo);
    m_deviceInfo->startDetect();
    track("dts");
}

void FormHelpCenter::showCommonQuestion(bool deviceOk)
{
    m_commonQuestion->setDeviceInfoErrorTipVisible(!deviceOk);
    m_stack->setCurrentWidget(m_commonQuestion);
    track("rcpb");
}

void FormHelpCenter::showOnlineHelp(bool deviceOk)
{
    m_onlineHelp->setDeviceOk(deviceOk);
    m_stack->setCurrentWidget(m_onlineHelp);
}

void FormHelpCenter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

void FormHelpCenter::showEvent(QShowEvent* event)
{
    // Centred over the window the cover belongs to.
    if (auto* mask = qobject_cast<CMaskWidget*>(parentWidget()))
        if (QWidget* reference = mask->referenceWindow()) {
            // The form is a window of its own, so move() takes screen coordinates. A top-level
            // reference has its geometry in them already; a child's is relative to its parent and
            // has to be mapped. For an area of 1000 x 800 at (100, 50) the centre is (599, 449),
            // the form's own is (324, 250), and the form goes to (275, 199).
            const QRect area = reference->isWindow() ? reference->geometry()
                                                     : QRect(reference->mapToGlobal(QPoint()), reference->size());
            move(area.center() - rect().center());
        }
    QWidget::showEvent(event);
}
