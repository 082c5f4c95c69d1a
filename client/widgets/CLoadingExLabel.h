#pragma once
// A loading animation of the caller's choice with caller-given success and failure pictures.
#include "CSmoothImageLabel.h"
#include "LoadingState.h"

class QMovie;

class CLoadingExLabel : public CSmoothImageLabel
{
    Q_OBJECT
public:
    explicit CLoadingExLabel(QWidget* parent = nullptr);

    void setupUI();
    void setLoadingMoviePath(const QString& path);
    void setStateImagePath(const QString& successPath, const QString& failurePath);
    void startLoading();
    void pauseLoading();
    void stopLoading();
    QMovie* loadingMovie() const { return m_movie; }

public slots:
    void onUpdateState(const LoadingState& state);

private:
    void stopIfRunning();

    QMovie* m_movie = nullptr;
    QString m_successPath;
    QString m_failurePath;
};
