/*
 * Plays one animation on a label, stopping it first if it runs so that start() begins anew;
 * playMovie needs m_movie to be set.
 */
#include "CMovieLabel.h"

#include <QMovie>

CMovieLabel::CMovieLabel(QWidget* parent)
    : CSmoothImageLabel(parent)
{
}

void CMovieLabel::stopIfRunning()
{
    if (m_movie && m_movie->state() == QMovie::Running)
        m_movie->stop();
}

void CMovieLabel::playMovie()
{
    stopIfRunning();
    setMovie(m_movie);
    m_movie->start();
}

void CMovieLabel::pauseLoading()
{
    stopIfRunning();
}

void CMovieLabel::stopLoading()
{
    stopIfRunning();
}
