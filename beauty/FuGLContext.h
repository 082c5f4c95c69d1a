#pragma once
// The render thread's offscreen GL context (Qt's, on Mesa here).
#include <memory>

class QOffscreenSurface;
class QOpenGLContext;

class FuGLContext
{
public:
    FuGLContext();
    ~FuGLContext(); // on the thread that made it current

    // Creates the context and makes it current on the calling thread. False when no GL
    // context can be made here (no GUI application, or a platform without GL).
    bool create();

private:
    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<QOffscreenSurface> m_surface;
};
