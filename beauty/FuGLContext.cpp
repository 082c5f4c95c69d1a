/*
 * Builds an offscreen OpenGL context, current on the calling thread, keeps it together with its
 * surface once every step has succeeded, and releases both on destruction.
 */
#include "FuGLContext.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

FuGLContext::FuGLContext() = default;

FuGLContext::~FuGLContext()
{
    if (m_context && QOpenGLContext::currentContext() == m_context.get())
        m_context->doneCurrent();
    // The context goes before the surface it was made current on.
    m_context.reset();
    m_surface.reset();
}

bool FuGLContext::create()
{
    if (!qGuiApp)
        return false;
    // Legacy profile, 8-bit colour and alpha, double buffered, 4 samples.
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setSamples(4);

    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(format);
    if (!context->create())
        return false;
    auto surface = std::make_unique<QOffscreenSurface>();
    // The surface takes the format the context really got, which can differ from the requested
    // one, so that makeCurrent() finds the two compatible.
    surface->setFormat(context->format());
    surface->create();
    if (!surface->isValid() || !context->makeCurrent(surface.get()))
        return false;
    m_context = std::move(context);
    m_surface = std::move(surface);
    return true;
}
