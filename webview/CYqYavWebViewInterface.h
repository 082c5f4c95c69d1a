/*
 * A contract of pure virtual calls for page loading, script messages, zoom, cache and key
 * handling, which a concrete engine widget implements.
 */
#pragma once

#include <QString>

/// What the web view widget asks of its engine widget.
class CYqYavWebViewInterface
{
public:
    virtual void loadUrl(const QString& url) = 0;
    virtual void setUrl(const QString& url) = 0;
    virtual void release() = 0;
    virtual void reload() = 0;
    virtual void sendMessageToJs(const QString& function, const QString& name, const QString& data) = 0;
    virtual void sendMessageToJsWithCallback(const QString& function, const QString& name, const QString& data,
                                             const QString& uuid) = 0;
    virtual void setZoomFactor(double factor) = 0;
    virtual void clearHttpCache() = 0;
    virtual void keyF12PressDown() = 0;

protected:
    // Protected and non-virtual: nobody can delete an engine through this interface, so its owner
    // must destroy the concrete object.
    ~CYqYavWebViewInterface() = default;
};
