#pragma once
// One collapsible question of the help centre's list: numbered title with a turning arrow, and a
// hidden body with the answer, an optional picture from a URL and two feedback buttons.
#include <QFrame>
#include <QNetworkAccessManager>

class CRotatableButton;
class QButtonGroup;
class QLabel;
class QNetworkReply;
class QPushButton;

class CExpandContractWidget : public QFrame
{
    Q_OBJECT
public:
    CExpandContractWidget(int index, QWidget* parent = nullptr, int id = -1);

    void setTitleText(const QString& text);
    void setContentText(const QString& text);
    void loadImage(const QString& url);
    void expandContractWidget(bool expand);
    bool isExpand() const;

    QString titleText() const;
    QLabel* imageLabel() const { return m_imageLabel; }
    QWidget* headWidget() const { return m_headWidget; }
    QPushButton* usefulButton() const { return m_usefulButton; }
    QPushButton* uselessButton() const { return m_uselessButton; }
    CRotatableButton* expandButton() const { return m_expandButton; }

signals:
    void sigExpandContract(bool expand);
    void sigFeedback(int id, bool resolved);

public slots:
    void onLoadImage(QNetworkReply* pNetworkReply);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onFeedback(bool resolved, bool checked);

    int m_index = 0;
    int m_id = -1;
    QNetworkAccessManager m_network;
    QWidget* m_headWidget = nullptr;
    QLabel* m_titleLabel = nullptr;
    CRotatableButton* m_expandButton = nullptr;
    QWidget* m_contentWidget = nullptr;
    QLabel* m_contentLabel = nullptr;
    QLabel* m_imageLabel = nullptr;
    QPushButton* m_usefulButton = nullptr;
    QPushButton* m_uselessButton = nullptr;
};
