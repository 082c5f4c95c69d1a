#pragma once

// Table-driven check of what an endpoint sends: method, path, token query and the exact set of
// body members with their JSON types.

#include "EndpointFixture.h"

#include <QDateTime>
#include <QUrlQuery>

#include <functional>

namespace EndpointFixture {

using Call = std::function<void(CYqNetworkRequest &, Receiver &)>;

struct SentCase
{
    QString name;
    Call call;
    QByteArray method;
    QString path;
    bool token = true;
    QJsonObject body; // every member; "$seconds", "$millis" (a number) and "$millisText" stand for the current time
    bool emptyBody = false;
    QString query;    // the expected raw query without the token, for GET requests with one
};

// Compares one JSON body with its expected members; returns the first difference.
inline QString bodyDifference(const QJsonObject &actual, const QJsonObject &expected)
{
    if (actual.keys() != expected.keys())
        return QStringLiteral("members %1, expected %2")
            .arg(actual.keys().join(QLatin1Char(',')), expected.keys().join(QLatin1Char(',')));
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    for (const QString &key : expected.keys()) {
        const QJsonValue want = expected.value(key);
        const QJsonValue got = actual.value(key);
        if (want == QJsonValue(QStringLiteral("$seconds"))) {
            bool ok = false;
            const qint64 seconds = got.toString().toLongLong(&ok);
            if (!got.isString() || !ok || qAbs(seconds - nowMs / 1000) > 60)
                return key + QStringLiteral(": not the current time in seconds as text");
        } else if (want == QJsonValue(QStringLiteral("$millis"))) {
            if (!got.isDouble() || qAbs(qint64(got.toDouble()) - nowMs) > 60000)
                return key + QStringLiteral(": not the current time in milliseconds as a number");
        } else if (want == QJsonValue(QStringLiteral("$millisText"))) {
            bool ok = false;
            const qint64 millis = got.toString().toLongLong(&ok);
            if (!got.isString() || !ok || qAbs(millis - nowMs) > 60000)
                return key + QStringLiteral(": not the current time in milliseconds as text");
        } else if (want.isObject() && got.isObject()) {
            const QString inner = bodyDifference(got.toObject(), want.toObject());
            if (!inner.isEmpty())
                return key + QStringLiteral(".") + inner;
        } else if (got != want) {
            return key + QStringLiteral(": ") + QString::fromUtf8(QJsonDocument(QJsonObject{{key, got}}).toJson(QJsonDocument::Compact))
                   + QStringLiteral(", expected ")
                   + QString::fromUtf8(QJsonDocument(QJsonObject{{key, want}}).toJson(QJsonDocument::Compact));
        }
    }
    return QString();
}

// One row per case, by index into the table.
inline void addSentRows(const QList<SentCase> &cases)
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(qPrintable(cases.at(i).name)) << i;
}

// Runs the case against `server` and verifies the one request it sends.
inline void verifySent(YqTestHttpServer &server, CYqNetworkRequest &client, const SentCase &sent)
{
    Receiver receiver;
    server.clearRequests();
    sent.call(client, receiver);
    QVERIFY2(server.waitForRequests(1, 5000), "no request arrived");
    // The call's own request is the first: a reply may already have led to a follow-up request.
    const YqTestHttpServer::RecordedRequest request = server.requests().first();
    QCOMPARE(request.method, sent.method);
    QCOMPARE(request.path, sent.path);
    QCOMPARE(request.queryItem(QStringLiteral("access_token")), sent.token ? QString::fromLatin1(kToken) : QString());
    if (!sent.query.isEmpty()) {
        QUrlQuery query(request.query);
        query.removeAllQueryItems(QStringLiteral("access_token"));
        QCOMPARE(query.toString(QUrl::FullyDecoded), sent.query);
    }
    if (sent.method == "GET" || sent.emptyBody) {
        QVERIFY2(request.body.isEmpty(), request.body.constData());
        return;
    }
    QVERIFY2(request.header("content-type").startsWith("application/json"), request.header("content-type").constData());
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    QVERIFY2(error.error == QJsonParseError::NoError && document.isObject(), request.body.constData());
    const QString difference = bodyDifference(document.object(), sent.body);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

} // namespace EndpointFixture
