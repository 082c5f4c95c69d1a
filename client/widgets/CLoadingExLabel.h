#pragma once
// A loading animation of the caller's choice with caller-given success and failure pictures.
#include "CMovieLabel.h"
#include "LoadingState.h"

class CLoadingExLabel : public CMovieLabel
{
    Q_OBJECT
public:
    explicit CLoadingExLabel(QWidget* parent = nullptr);

    void setupUI();
    void setLoadingMoviePath(const QString& path);
    void setStateImagePath(const QString& successPath, const QString& failurePath);
    void startLoading();

public slots:
    void onUpdateState(const LoadingState& state);

private:
    QString m_successPath;
    QString m_failurePath;
};
