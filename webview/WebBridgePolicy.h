#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

/// Which pages get the "QBridge" object and what the bridge accepts from them.
namespace WebBridgePolicy {

/// Longest method, action, domain or uuid text a page may send.
constexpr int kMaxNameLength = 256;
/// Longest data text a page may send in one call (characters).
constexpr int kMaxDataLength = 8 * 1024 * 1024;

/*!
 * The origins (scheme, host, port) of the backend: every http or https address of the core's
 * "network_url" settings. Read at each call, so settings loaded later count.
 */
QStringList allowedOrigins();
/// True for an http(s) page whose origin is one of allowedOrigins().
bool isAllowed(const QUrl& pageUrl);
/// "scheme://host:port" of an address, empty for one without a host.
QString originOf(const QUrl& url);
/// An address fit for a log line: no user, password, query or fragment.
QString loggable(const QUrl& url);

/// Whiteboard data from a page: domain "dovivav_socket" and method "whiteboard_data" in any case.
bool isWhiteboardMessage(const QString& domain, const QString& method);

} // namespace WebBridgePolicy
