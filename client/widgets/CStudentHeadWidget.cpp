/*
 * Stacks four labels into a round head and decides what the two upper ones show. updateHeadImage()
 * chooses between the given URL and a fixed picture, while refreshWear() works out the decoration
 * from the URL and own-user flag stored by setWearImage() and setMySelf(). Pictures by URL go
 * through wantPicture(), which hands URL and label to the API client.
 */
#include "CStudentHeadWidget.h"

#include "CLabelHead.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"

namespace {

const char* const kOfflinePicture = ":res/images/headoffline.png";
const char* const kRobotPicture = ":res/images/background/ai.png";
const char* const kMinePicture = ":res/images/headmy.png";

// Without the API client (not created yet, or already gone) the label keeps what it shows.
void wantPicture(const QString& url, CLabelHead* label)
{
    if (CYqNetworkRequest* client = CYqNetworkRequest::instance())
        client->getHeadPicture(url, label);
}

} // namespace

CStudentHeadWidget::CStudentHeadWidget(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(50, 50);

    // Later children lie above earlier ones, so the order of creation is the stacking order. The
    // 38 px ring at 6 leaves a 1 px rim around the 36 px circles at 7; the radii 19 and 18 are
    // half the sides.
    m_ringLabel = new QLabel(this);
    m_ringLabel->setGeometry(6, 6, 38, 38);
    m_ringLabel->setStyleSheet(QStringLiteral("QLabel{border-radius:19px;background-color:rgba(255,255,255,0.2);}"));

    m_backdropLabel = new QLabel(this);
    m_backdropLabel->setGeometry(7, 7, 36, 36);
    m_backdropLabel->setStyleSheet(QStringLiteral("QLabel{background:rgba(0,0,0,0.5);border-radius:18px;}"));

    m_headLabel = new CLabelHead(this);
    m_headLabel->setGeometry(7, 7, 36, 36);
    m_headLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_headLabel->setPixmap(QPixmap(QString::fromLatin1(kOfflinePicture)));

    m_wearLabel = new CLabelHead(this);
    m_wearLabel->setGeometry(0, 0, 50, 50);
    m_wearLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_wearLabel->hide();
}

QSharedPointer<QPixmap> CStudentHeadWidget::headImage() const
{
    return m_headLabel->headPixmap();
}

void CStudentHeadWidget::setMySelf(bool mySelf)
{
    if (mySelf == m_isMySelf)
        return;
    m_isMySelf = mySelf;
    refreshWear();
}

void CStudentHeadWidget::setWearImage(const QString& url)
{
    if (url == m_wearImageUrl)
        return;
    m_wearImageUrl = url;
    refreshWear();
}

void CStudentHeadWidget::refreshWear()
{
    m_wearLabel->show();
    // A decoration URL takes precedence over the own-user mark.
    if (!m_wearImageUrl.isEmpty()) {
        wantPicture(m_wearImageUrl, m_wearLabel);
        return;
    }
    // The empty request comes before the fixed picture, so the mark is what was set last.
    wantPicture(QString(), m_wearLabel);
    if (m_isMySelf)
        m_wearLabel->setPixmap(QPixmap(QString::fromLatin1(kMinePicture)));
    else
        m_wearLabel->hide();
}

void CStudentHeadWidget::updateHeadImage(const QString& url, bool online, bool robot)
{
    // In this case the online and robot flags play no part and the decoration stays as it is.
    if (CYqYavCore::instance()->isSelfStudent()) {
        wantPicture(url, m_headLabel);
        return;
    }
    // Tested before online, so a robot gets its fixed picture whatever that flag says.
    if (robot) {
        wantPicture(QString(), m_headLabel);
        m_headLabel->setPixmap(QPixmap(QString::fromLatin1(kRobotPicture)));
        return;
    }
    if (online) {
        wantPicture(url, m_headLabel);
        refreshWear();
        return;
    }
    wantPicture(QString(), m_headLabel);
    m_headLabel->setPixmap(QPixmap(QString::fromLatin1(kOfflinePicture)));
    // Hides the layer but keeps the stored URL and flag, from which refreshWear() rebuilds it once
    // the user is online again.
    m_wearLabel->hide();
}
