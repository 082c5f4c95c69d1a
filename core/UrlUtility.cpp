/*
 * Prepares outgoing requests, keeps large JSON integers exact, and supplies host facts and address
 * checks. setupRequest() cleans the URL, sets up TLS with the trusted authorities, adds the
 * headers and ends with routeLocalhostNames(). The whole-number writers put unique strings into
 * the object and swap them for digits in the finished text. The methods are static; the
 * certificate list they share is filled once under a mutex.
 */
#include "UrlUtility.h"

#include "YqCourseware.h"
#include "hostinfo/YqHostInfo.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QNetworkInterface>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSet>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QUrl>
#include <QUuid>
#include <QVariant>

QString UrlUtility::formatUrl(const QString& url)
{
    // Start past the scheme's "//" of "http://" and "https://".
    const int at = url.indexOf(QLatin1String("//"), 7);
    if (at < 0)
        return url;
    // After https, a host h and the path //a//b, the search stops at index 9 and the tail becomes
    // /a/b.
    QString tail = url.mid(at);
    tail.replace(QLatin1String("//"), QLatin1String("/"));
    return url.left(at) + tail;
}

void UrlUtility::setupRequest(QNetworkRequest& request, const QString& url, const QString& contentType)
{
    setupRequest(request, formatUrl(url), {}, contentType);
}

void UrlUtility::setupRequest(QNetworkRequest& request, const QString& url,
                              const QMap<QString, QString>& headers, const QString& contentType)
{
    if (url.startsWith(QLatin1String("https"), Qt::CaseInsensitive)) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        tls.setProtocol(QSsl::SecureProtocols);
        tls.setCaCertificates(trustedAuthorities());
        request.setSslConfiguration(tls);
    }
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    // Set after the content type, so a Content-Type entry among the headers replaces the argument.
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    request.setUrl(QUrl(formatUrl(url), QUrl::TolerantMode));
    // Comes last, since it reads the URL just set and may replace its host.
    routeLocalhostNames(request);
}

QList<QSslCertificate> UrlUtility::trustedAuthorities()
{
    // Read once, at the first TLS request: the environment and the system's store do not change
    // while the program runs.
    static QMutex mutex;
    static bool read = false;
    static QList<QSslCertificate> authorities;
    // Held through the first read, so a second thread waits for the full list instead of seeing it
    // half built.
    QMutexLocker lock(&mutex);
    if (!read) {
        // Set before the file is tried, so a missing or unreadable one is reported once and not
        // tried again.
        read = true;
        authorities = QSslConfiguration::systemCaCertificates();
        const QString file = qEnvironmentVariable("SSL_CERT_FILE");
        if (!file.isEmpty()) {
            QFile pem(file);
            const QList<QSslCertificate> extra =
                pem.open(QIODevice::ReadOnly) ? QSslCertificate::fromData(pem.readAll(), QSsl::Pem) : QList<QSslCertificate>();
            if (extra.isEmpty())
                qWarning().noquote() << "network: no certificate in SSL_CERT_FILE" << file;
            // Often the system's own bundle: only what it adds is appended.
            QSet<QSslCertificate> known(authorities.cbegin(), authorities.cend());
            for (const QSslCertificate& certificate : extra) {
                if (!known.contains(certificate)) {
                    known.insert(certificate);
                    authorities.append(certificate);
                }
            }
        }
    }
    return authorities;
}

void UrlUtility::routeLocalhostNames(QNetworkRequest& request)
{
    QUrl url = request.url();
    const QString host = url.host().toLower();
    if (!host.endsWith(QLatin1String(".localhost")))
        return;
    // The original name has to reach the Host header and the certificate check, because the URL
    // loses it below. For room.localhost with port 8443 the header is room.localhost:8443 and the
    // check uses room.localhost. port() is -1 when the URL names none, and the header then carries
    // no port.
    const int port = url.port();
    request.setRawHeader("Host", (port < 0 ? host : host + QLatin1Char(':') + QString::number(port)).toUtf8());
    request.setPeerVerifyName(host);
    url.setHost(QStringLiteral("127.0.0.1"));
    request.setUrl(url);
}

QString UrlUtility::getKeyNumberValue(const QString& text, const QString& key)
{
    const int at = text.indexOf(key);
    // indexOf() finds an empty key at 0, so that case is refused separately.
    if (at < 0 || key.isEmpty())
        return QString();
    // Steps over the key and one more character, the colon in compact JSON, and then over
    // non-digits. In {"v":-42}, with the key "v" including its quotes, at is 1 and the scan starts
    // at 5 on the minus sign, so the result is 42 without its sign.
    int i = at + key.size() + 1;
    while (i < text.size() && !text.at(i).isDigit())
        ++i;
    const int first = i;
    while (i < text.size() && text.at(i).isDigit())
        ++i;
    return text.mid(first, i - first);
}

QString UrlUtility::getJsonLongNumber(const QJsonObject& object, const QString& key)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return QString();
    const QJsonValue value = it.value();
    if (value.isDouble()) {
        // Integers that fit 64 bits are kept exactly by the parser; the compact text would
        // print them as doubles and lose digits.
        const QVariant number = value.toVariant();
        if (number.type() == QVariant::LongLong) {
            const QString digits = QString::number(number.toLongLong());
            // The sign is dropped, as in the text search below. Cutting it from the text also
            // works for the smallest qint64, whose negation would overflow.
            return digits.startsWith(QLatin1Char('-')) ? digits.mid(1) : digits;
        }
    }
    // Only this member's own value is searched.
    QJsonObject single;
    // Strings, fractions and nested values come this way: the string "id-77x9" gives 77, and 2.5
    // gives 2.
    single.insert(QStringLiteral("v"), value);
    const QString text = QString::fromUtf8(QJsonDocument(single).toJson(QJsonDocument::Compact));
    return getKeyNumberValue(text, QStringLiteral("\"v\""));
}

namespace {

// Integers written digit for digit: each goes into the tree as a string no other text can hold,
// and its quoted text in the written JSON is then swapped for the digits.
class WholeNumbers
{
public:
    QString placeholder(qint64 number)
    {
        const QString text = m_mark + QLatin1Char('-') + QString::number(m_swaps.size());
        // The quotes are part of the text to replace, so the number ends up bare; the closing one
        // also keeps the entry ending in -1 from matching inside the one ending in -10.
        m_swaps.append({'"' + text.toLatin1() + '"', QByteArray::number(number)});
        return text;
    }

    // @p value with each integer the parser kept replaced by its placeholder.
    QJsonValue marked(const QJsonValue& value)
    {
        if (value.isDouble()) {
            const QVariant number = value.toVariant();
            // Fractions and integers too large for 64 bits are not LongLong and stay as they are.
            return number.type() == QVariant::LongLong ? QJsonValue(placeholder(number.toLongLong())) : value;
        }
        if (value.isArray()) {
            QJsonArray array = value.toArray();
            for (int i = 0; i < array.size(); ++i)
                array[i] = marked(array.at(i));
            return array;
        }
        if (value.isObject()) {
            QJsonObject object = value.toObject();
            for (auto it = object.begin(); it != object.end(); ++it)
                it.value() = marked(it.value());
            return object;
        }
        return value;
    }

    QByteArray written(const QJsonObject& object, QJsonDocument::JsonFormat format) const
    {
        QByteArray json = QJsonDocument(object).toJson(format);
        // The digits put in never contain the mark, so the order of the swaps does not matter.
        // Each swap scans the whole text, so the cost grows with the number of integers times the
        // length.
        for (const auto& swap : m_swaps)
            json.replace(swap.first, swap.second);
        return json;
    }

private:
    const QString m_mark = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QList<QPair<QByteArray, QByteArray>> m_swaps;
};

} // namespace

QByteArray UrlUtility::jsonWithWholeNumbers(QJsonObject object, const QMap<QString, qint64>& wholeNumbers,
                                            QJsonDocument::JsonFormat format)
{
    WholeNumbers numbers;
    // The object was passed by value, so the placeholders do not reach the caller's one. A member
    // that already has the key is replaced.
    for (auto it = wholeNumbers.constBegin(); it != wholeNumbers.constEnd(); ++it)
        object.insert(it.key(), numbers.placeholder(it.value()));
    return numbers.written(object, format);
}

QByteArray UrlUtility::wholeNumberJson(const QJsonObject& object, QJsonDocument::JsonFormat format)
{
    WholeNumbers numbers;
    // marked() is evaluated as an argument, so the swap list is complete before written() reads
    // it.
    return numbers.written(numbers.marked(object).toObject(), format);
}

bool UrlUtility::CourseWareForTeacherCompare(CourseWareForTeacher& a, CourseWareForTeacher& b)
{
    // Two PDFs, or two other files, give false both ways and count as equal, as a sort predicate
    // requires; only a stable sort keeps their order.
    return a.name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
           && !b.name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

bool UrlUtility::CourseWareVideoCompare(CourseWareVideo& a, CourseWareVideo& b)
{
    return a.videoFile.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive)
           && !b.videoFile.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive);
}

QString UrlUtility::getHostMacAddress()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    // The first interface that passes wins, in the order Qt lists them, so the result can change
    // when interfaces come and go. It is empty when none passes.
    for (const QNetworkInterface& interface : interfaces) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const QString address = interface.hardwareAddress();
        if (address.isEmpty())
            continue;   // tunnels and the like have no hardware address
        return address.toUpper();
    }
    return QString();
}

QString UrlUtility::getCPUInfo()
{
    return YqHostInfo::processorBrand();
}

QString UrlUtility::getMemInfo()
{
    // The divisor is 1073741824, so 8589934592 bytes give 8.00G.
    const double gib = double(YqHostInfo::memoryBytes()) / double(1ull << 30);
    return QString::number(gib, 'f', 2) + QLatin1Char('G');
}

QString UrlUtility::urlForLog(const QString& url)
{
    static const QRegularExpression token(QStringLiteral("([?&]access_token=)[^&#\\s]*"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString safe = url;
    // Puts back the captured name without its value. The match ends at &, # or white space, so
    // ?access_token=abc&x=1 becomes ?access_token=&x=1 and the later words of a message survive.
    safe.replace(token, QStringLiteral("\\1"));
    return safe;
}

QString UrlUtility::webMediaAddress(const QString& url)
{
    const QUrl parsed(url);
    // A relative address has an empty scheme and is therefore refused like a local path.
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url;
    const int query = url.indexOf(QLatin1Char('?'));
    qWarning().noquote() << "media: not an http or https address, not opened:"
                         << (query < 0 ? url : url.left(query)).left(160);
    return QString();
}
