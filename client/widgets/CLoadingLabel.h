#pragma once
// A loading animation that turns into a success or failure picture.
#include "CMovieLabel.h"
#include "LoadingState.h"

class CLoadingLabel : public CMovieLabel
{
    Q_OBJECT
public:
    explicit CLoadingLabel(QWidget* parent = nullptr);

    void setLoadingPic(const QString& path);
    QString loadingPic() const { return m_path; }
    void createMovie();
    void startLoading();

public slots:
    void onUpdateState(const LoadingState& state);

private:
    QString m_path;
};
