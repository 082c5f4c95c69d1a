/*
 * Implements two button cells that keep a copy of their emoticon, so a click handler can read back
 * what to send. CEmotionItem starts its own download through a network manager shared by its
 * instances, tracks the pending replies and scales the picture when it arrives. CChatEmotionItem
 * hands its label to CYqNetworkRequest instead and can be refilled through updateItemInfo. In
 * both, the caption is set without waiting for the picture.
 */
#include "CEmotionItem.h"

#include "CElidedLabel.h"
#include "CLabelHead.h"
#include "CYqNetworkRequest.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Fixed sizes keep the cells in step with the panel's grid and list arithmetic. Without focus, a
// click leaves the keyboard focus where it was.
void flatItem(QPushButton* item, const QSize& size)
{
    item->setFlat(true);
    item->setFocusPolicy(Qt::NoFocus);
    item->setFixedSize(size);
    item->setCursor(Qt::PointingHandCursor);
    // Styled by the panel's sheet (CChatEmotionPanel): one sheet for all cells.
}

// One manager for every cell: its connections to the picture host are reused.
QNetworkAccessManager* sharedNetwork()
{
    // Created on first use and owned by qApp, so the application object must exist before the
    // first cell does.
    static QNetworkAccessManager* network = new QNetworkAccessManager(qApp);
    return network;
}

} // namespace

CEmotionItem::CEmotionItem(QWidget* parent)
    : QPushButton(parent)
{
    // Of the 79 px height, the picture takes 50, the spacing 2 and the bottom margin 10, which
    // leaves 17 for the caption.
    flatItem(this, QSize(70, 79));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 10);
    layout->setSpacing(2);
    m_imageLabel = new QLabel(this);
    m_imageLabel->setObjectName(QStringLiteral("emotionImage"));
    m_imageLabel->setFixedSize(50, 50);
    m_imageLabel->setScaledContents(true);
    m_imageLabel->setAlignment(Qt::AlignCenter);
    // The labels let the mouse through, so hovering or pressing on the picture or caption acts on
    // the button itself.
    m_imageLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("emotionLabel"));
    m_textLabel->setTextFormat(Qt::PlainText); // the emotion's caption from the backend
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_imageLabel, 0, Qt::AlignHCenter);
    layout->addWidget(m_textLabel);
    m_network = sharedNetwork();
}

void CEmotionItem::setEmotion(const ChatEmotion& emotion)
{
    m_emotion = emotion;
    loadEmotionImage(emotion.content);
    setEmotionLabel(emotion.alt);
}

void CEmotionItem::setEmotionLabel(const QString& text)
{
    m_textLabel->setText(text);
}

void CEmotionItem::loadEmotionImage(const QString& url)
{
    if (url.isEmpty())
        return;
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    // QNetworkAccessManager can also open local file and resource addresses, so the scheme is
    // checked before the request. A refused address leaves the picture as it is and
    // sigImageFinished is not emitted.
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qWarning() << "emotion: a picture address that is not http or https is not fetched";
        return;
    }
    QNetworkReply* reply = m_network->get(QNetworkRequest(address));
    // Remembered so that the destructor can stop it; QPointer turns null if the reply is destroyed
    // elsewhere.
    m_replies.append(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onLoadEmotionImage(reply); });
}

CEmotionItem::~CEmotionItem()
{
    // An item deleted before its picture arrives drops the download with it.
    for (const QPointer<QNetworkReply>& reply : qAsConst(m_replies)) {
        if (!reply)
            continue;
        // Disconnect first: abort() emits finished, which would otherwise call onLoadEmotionImage
        // on a half-destroyed cell and change m_replies during this loop.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

// Ends with sigImageFinished whether the picture was shown, could not be decoded or failed to
// download. The reply is released with deleteLater because this runs inside its own finished
// signal.
void CEmotionItem::onLoadEmotionImage(QNetworkReply* pNetworkReply)
{
    m_replies.removeAll(pNetworkReply);
    pNetworkReply->deleteLater();
    if (pNetworkReply->error() == QNetworkReply::NoError) {
        QPixmap pixmap;
        pixmap.loadFromData(pNetworkReply->readAll());
        if (!pixmap.isNull() && pixmap.width() > 0) {
            const int width = m_imageLabel->width();
            // The height follows from the label's width: a 200 x 100 picture becomes 50 x (50 *
            // 100 / 200) = 50 x 25. The width test above keeps the division from meeting zero.
            const QPixmap scaled = pixmap.scaled(width, width * pixmap.height() / pixmap.width(),
                                                 Qt::KeepAspectRatio, Qt::SmoothTransformation);
            const QSignalBlocker blocker(m_imageLabel);
            m_imageLabel->setPixmap(scaled);
        } else {
            qWarning() << "emotion: the picture is no image";
        }
    } else {
        qWarning() << "emotion: the picture download failed:" << pNetworkReply->error();
    }
    emit sigImageFinished();
}

CChatEmotionItem::CChatEmotionItem(QWidget* parent)
    : QPushButton(parent)
{
    // Must match the item size the panel gives its mine list, also 88 x 107.
    flatItem(this, QSize(88, 107));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(4);
    m_imageLabel = new CLabelHead(this);
    m_imageLabel->setFixedSize(80, 80);
    m_imageLabel->setScaledContents(true);
    m_imageLabel->setAlignment(Qt::AlignCenter);
    m_imageLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_textLabel = new CElidedLabel(this);
    m_textLabel->setFixedWidth(88);
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_imageLabel, 0, Qt::AlignHCenter);
    layout->addWidget(m_textLabel);
}

// Prefers imageUrl and falls back to content when it is empty, whereas CEmotionItem uses content
// alone.
void CChatEmotionItem::updateItemInfo(const ChatEmotion& emotion)
{
    m_emotion = emotion;
    const QString url = emotion.imageUrl.isEmpty() ? emotion.content : emotion.imageUrl;
    if (CYqNetworkRequest* network = CYqNetworkRequest::instance())
        network->getHeadPicture(url, m_imageLabel);
    m_textLabel->setText(emotion.alt);
}
