#pragma once

#include "yqyavcore_global.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QString>

class QNetworkRequest;
struct CourseWareForTeacher;
struct CourseWareVideo;

/// URL clean-up, the common set-up of outgoing requests, long numbers out of JSON and host facts.
class YQYAVCORE_EXPORT UrlUtility
{
public:
    static QString formatUrl(const QString& url);
    static void setupRequest(QNetworkRequest& request, const QString& url, const QString& contentType);
    static void setupRequest(QNetworkRequest& request, const QString& url,
                             const QMap<QString, QString>& headers, const QString& contentType);

    /// The first run of decimal digits after `key` in `text`; empty when the key is absent.
    static QString getKeyNumberValue(const QString& text, const QString& key);
    /// The digits of the member `key` of `object`, without the loss of a double; empty when
    /// the member is absent or holds no digits.
    static QString getJsonLongNumber(const QJsonObject& object, const QString& key);
    /// The JSON text of `object`, with its members named in `wholeNumbers` holding those integers
    /// digit for digit: Qt's writer prints every number through a double, which rounds integers
    /// above 2^53 (a QJsonValue made from a qint64 is rounded already).
    static QByteArray jsonWithWholeNumbers(QJsonObject object, const QMap<QString, qint64>& wholeNumbers,
                                           QJsonDocument::JsonFormat format = QJsonDocument::Compact);
    /// The JSON text of a parsed `object` with every integer in it (at any depth) written as the
    /// parser kept it, digit for digit, where Qt's writer would round those above 2^53.
    static QByteArray wholeNumberJson(const QJsonObject& object, QJsonDocument::JsonFormat format = QJsonDocument::Compact);

    /// Sort predicates: PDF documents before the others, MP4 videos before the others.
    static bool CourseWareForTeacherCompare(CourseWareForTeacher& a, CourseWareForTeacher& b);
    static bool CourseWareVideoCompare(CourseWareVideo& a, CourseWareVideo& b);

    static QString getHostMacAddress();
    static QString getCPUInfo();
    static QString getMemInfo();

    /// The authorities TLS requests trust: the system's, and those of the PEM file the environment's
    /// SSL_CERT_FILE names, which this program's other TLS clients (OpenSSL's default paths) trust too.
    static QList<QSslCertificate> trustedAuthorities();
    /// For a host under ".localhost" (RFC 6761: always the loopback host, which the system's
    /// resolver may not know), points @p request at 127.0.0.1 with the name kept for the Host
    /// header and the certificate check. Other hosts: unchanged.
    static void routeLocalhostNames(QNetworkRequest& request);

    /// `text` (a URL or a message quoting one) with the values of access_token query items left out.
    static QString urlForLog(const QString& url);

    /// `url` when it is an http or https address; otherwise one log line (the address without its
    /// query, cut short) and an empty string, which a player refuses. For media addresses that come
    /// from the room, its pages or the backend: a local path is played only from the program's own
    /// callers.
    static QString webMediaAddress(const QString& url);
};
