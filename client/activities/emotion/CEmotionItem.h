#pragma once
// The emoticon cells: a default-tab picture with its caption (downloaded by the cell itself), and
// a mine-tab cell of the virtualised list (downloaded through the head-picture cache).
#include "YqSocketRecords.h"

#include <QList>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>

class CElidedLabel;
class CLabelHead;
class QLabel;
class QNetworkAccessManager;

class CEmotionItem : public QPushButton
{
    Q_OBJECT
public:
    explicit CEmotionItem(QWidget* parent = nullptr);
    ~CEmotionItem() override;

    void setEmotion(const ChatEmotion& emotion);
    const ChatEmotion& emotion() const { return m_emotion; }
    void setEmotionLabel(const QString& text);
    // GETs the picture; an empty URL or one other than http or https asks for nothing.
    void loadEmotionImage(const QString& url);
    QLabel* imageLabel() const { return m_imageLabel; }
    QLabel* textLabel() const { return m_textLabel; }

signals:
    // The picture arrived (shown or not: bytes that are no image leave it empty).
    void sigImageFinished();

private slots:
    void onLoadEmotionImage(QNetworkReply* pNetworkReply);

private:
    ChatEmotion m_emotion;
    QLabel* m_imageLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QNetworkAccessManager* m_network = nullptr;
    QList<QPointer<QNetworkReply>> m_replies;
};

class CChatEmotionItem : public QPushButton
{
    Q_OBJECT
public:
    explicit CChatEmotionItem(QWidget* parent = nullptr);

    void updateItemInfo(const ChatEmotion& emotion);
    const ChatEmotion& emotion() const { return m_emotion; }
    CLabelHead* imageLabel() const { return m_imageLabel; }
    CElidedLabel* textLabel() const { return m_textLabel; }

private:
    ChatEmotion m_emotion;
    CLabelHead* m_imageLabel = nullptr;
    CElidedLabel* m_textLabel = nullptr;
};
