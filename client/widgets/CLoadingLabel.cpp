/*
 * Plays a small movie while loading and shows a fixed picture for the result. The movie is created
 * at the first start, from the path stored by then, so setLoadingPic belongs before the first
 * Loading state. Any other state stops the movie first.
 */
#include "CLoadingLabel.h"

#include "WidgetResources.h"

#include <QMovie>

CLoadingLabel::CLoadingLabel(QWidget* parent)
    : CMovieLabel(parent)
{
    initWidgetResources();
    setScaledContents(true);
    setStyleSheet(QStringLiteral("CLoadingLabel{background:rgba(255,255,255,1);border:none;}"));
}

void CLoadingLabel::setLoadingPic(const QString& path)
{
    // An empty path keeps the one set before.
    if (path.isEmpty())
        return;
    m_path = path;
}

void CLoadingLabel::createMovie()
{
    // An existing movie is reused with the file it was created with.
    if (m_movie)
        return;
    m_movie = new QMovie(m_path, QByteArray(), this);
    m_movie->setScaledSize(QSize(16, 16));
}

void CLoadingLabel::startLoading()
{
    createMovie();
    playMovie();
}

void CLoadingLabel::onUpdateState(const LoadingState& state)
{
    if (state == Loading) {
        startLoading();
        setStyleSheet(QStringLiteral("border-image:none"));
        return;
    }
    stopIfRunning();
    switch (state) {
    case Idle:
        setMovie(nullptr);
        setStyleSheet(QStringLiteral("border-image:none"));
        break;
    case Failure:
        setMovie(nullptr);
        setStyleSheet(QStringLiteral("border-image:url(\":/res/images/device_detect/error.png\")"));
        break;
    case Success:
        setMovie(nullptr);
        setStyleSheet(QStringLiteral("border-image:url(\":/res/images/device_detect/ok.png\")"));
        break;
    // Other values leave the stopped movie attached with its last frame showing.
    default:
        break;
    }
}
