/*
 * Plays a movie while loading and swaps it for a border image on success or failure. The movie
 * object is created in the constructor, so setLoadingMoviePath can use it without a check.
 */
#include "CLoadingExLabel.h"

#include <QMovie>

CLoadingExLabel::CLoadingExLabel(QWidget* parent)
    : CMovieLabel(parent)
{
    setupUI();
}

void CLoadingExLabel::setupUI()
{
    // The test lets setupUI be called again without making a second movie.
    if (!m_movie)
        m_movie = new QMovie(this);
    setMovie(m_movie);
}

void CLoadingExLabel::setLoadingMoviePath(const QString& path)
{
    m_movie->setFileName(path);
}

void CLoadingExLabel::setStateImagePath(const QString& successPath, const QString& failurePath)
{
    m_successPath = successPath;
    m_failurePath = failurePath;
}

void CLoadingExLabel::startLoading()
{
    playMovie();
}

void CLoadingExLabel::onUpdateState(const LoadingState& state)
{
    if (state == Loading) {
        startLoading();
        setStyleSheet(QStringLiteral("border-image:none"));
        return;
    }
    // The movie is stopped first. Then success and failure detach it, as its frame would be drawn
    // over the border image; QLabel does not delete a detached movie.
    stopIfRunning();
    if (state == Success) {
        setMovie(nullptr);
        setStyleSheet(QStringLiteral("QLabel{border-image:url(%1);}").arg(m_successPath));
    } else if (state == Failure) {
        setMovie(nullptr);
        setStyleSheet(QStringLiteral("QLabel{border-image:url(%1);}").arg(m_failurePath));
    }
    // Idle and other values leave the stopped animation's last frame on screen.
}
