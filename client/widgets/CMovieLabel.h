#pragma once
// What the two loading labels share: one animation that is stopped, installed and started.
#include "CSmoothImageLabel.h"

class QMovie;

class CMovieLabel : public CSmoothImageLabel
{
    Q_OBJECT
public:
    explicit CMovieLabel(QWidget* parent = nullptr);

    void pauseLoading();
    void stopLoading();
    QMovie* loadingMovie() const { return m_movie; }

protected:
    // Stops the animation when it exists and runs.
    void stopIfRunning();
    // Restarts the animation as the label's movie.
    void playMovie();

    QMovie* m_movie = nullptr;
};
