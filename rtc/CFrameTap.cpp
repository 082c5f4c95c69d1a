#include "CFrameTap.h"

#include <QDebug>

CFrameTap::CFrameTap()
    : m_audioFrame(new AudioPluginFrame()), m_videoFrame(new VideoPluginFrame()), m_lpPlugin(createAVFramePlugin())
{
}

CFrameTap::~CFrameTap()
{
    quit();
}

void CFrameTap::setFile(const QString& file)
{
    if (m_lpPlugin)
        m_lpPlugin->setParameter(file.toUtf8().constData());
}

void CFrameTap::start()
{
    if (!m_lpPlugin)
        return;
    m_lpPlugin->enable();
    m_bRunning = true;
}

void CFrameTap::stop()
{
    m_bRunning = false;
    if (m_lpPlugin)
        m_lpPlugin->disable();
}

void CFrameTap::quit()
{
    m_bRunning = false;
    if (m_lpPlugin) {
        m_lpPlugin->release();
        m_lpPlugin = nullptr;
    }
    m_audioFrame.reset();
    m_videoFrame.reset();
}

void CFrameTap::updateAudioData()
{
    if (!m_bRunning || !m_lpPlugin || !m_audioFrame)
        return;
    if (!m_lpPlugin->onPluginMixedAudioFrame(m_audioFrame.get()))
        qDebug() << "updateAudioData failed";
}

void CFrameTap::updateVideoData()
{
    if (!m_bRunning || !m_lpPlugin || !m_videoFrame)
        return;
    if (!m_lpPlugin->onPluginCaptureVideoFrame(m_videoFrame.get()))
        qDebug() << "updateVideoData failed";
}
