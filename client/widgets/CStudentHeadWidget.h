#pragma once
// A 50 x 50 circular head: ring, backdrop, the user's picture and on top the decoration layer
// (a decoration picture by URL, or the own-user mark). Teacher clients also show the fixed
// offline and robot pictures.
#include <QSharedPointer>
#include <QWidget>

class CLabelHead;
class QLabel;
class QPixmap;

class CStudentHeadWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CStudentHeadWidget(QWidget* parent);

    CLabelHead* headLabel() const { return m_headLabel; }
    CLabelHead* wearLabel() const { return m_wearLabel; }
    // The picture on show; null before the first delivery.
    QSharedPointer<QPixmap> headImage() const;
    void setMySelf(bool mySelf);
    void setWearImage(const QString& url);
    void updateHeadImage(const QString& url, bool online, bool robot);

private:
    void refreshWear();

    QLabel* m_ringLabel = nullptr;
    QLabel* m_backdropLabel = nullptr;
    CLabelHead* m_headLabel = nullptr;
    CLabelHead* m_wearLabel = nullptr;
    QString m_wearImageUrl;
    bool m_isMySelf = false;
};
