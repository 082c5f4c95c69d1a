#pragma once
// A loading animation that turns into a success or failure picture.
#include "CSmoothImageLabel.h"
#include "LoadingState.h"

class QMovie;

class CLoadingLabel : public CSmoothImageLabel
{
    Q_OBJECT
public:
    explicit CLoadingLabel(QWidget* parent = nullptr);

    void setLoadingPic(const QString& path);
    QString loadingPic() const { return m_path; }
    void createMovie();
    void startLoading();
    void pauseLoading();
    void stopLoading();
    QMovie* loadingMovie() const { return m_movie; }

public slots:
    void onUpdateState(const LoadingState& state);

private:
    void stopIfRunning();

    QString m_path;
    QMovie* m_movie = nullptr;
};
