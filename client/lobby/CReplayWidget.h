#pragma once
// Windows around the replay pages. CReplayWidget hosts the replay of a finished lesson: it answers
// the page's start-up request, reports its analytics, turns every close request into
// sigCloseReplayWidget (its owner decides) and adds marks (a window picture with the playing
// position). CAiReplayWidget hosts the replay of an AI lesson and tells it the lesson's progress.
// GUI thread only.
#include "CourseInfo.h"

#include <QString>
#include <QWidget>

class CYqYavWebView;

class CReplayWidget : public QWidget
{
    Q_OBJECT
public:
    CReplayWidget(int width, int height, CourseInfo& info, QString url, QWidget* parent);
    ~CReplayWidget() override;

    void releaseWebview();
    void showWebView(bool show);
    void navigateToUrl(const QString& url);

    CYqYavWebView* webView() const { return m_webView; }
    const CourseInfo& courseInfo() const { return m_courseInfo; }
    /// The toast text of a failed mark: @p msg without line breaks, "标记失败" when nothing is left.
    static QString markFailureText(const QString& msg);
    /// The playing position of a "replayAddMark": "progress" of an object (0 when missing), -1 otherwise.
    static int markPosition(const QString& data);

signals:
    void sigCloseReplayWidget();

public slots:
    void onReceivedWebViewMessage(const QString& kind, const QString& method, const QString& data);
    void onAddTagFinished(bool bSuccess, QString msg, QString filePath);

protected:
    bool event(QEvent* e) override;

private:
    void addMark(const QString& data);

    CourseInfo m_courseInfo;
    CYqYavWebView* m_webView = nullptr;
};

class CAiReplayWidget : public QWidget
{
    Q_OBJECT
public:
    CAiReplayWidget(int width, int height, QString url, QWidget* parent);
    ~CAiReplayWidget() override;

    void releaseWebView();
    void setLiveProgress(int liveProgress);
    CYqYavWebView* webView() const { return m_webView; }

public slots:
    void onReceivedWebViewMessage(const QString& kind, const QString& method, const QString& data);

private:
    CYqYavWebView* m_webView = nullptr;
};
