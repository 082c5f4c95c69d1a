#pragma once

// A client of the API talking to a local HTTP server, with the core singleton filled with
// known values; each test case starts from the same state.

#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"

#include "httpserver/YqTestHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace EndpointFixture {

constexpr char kToken[] = "tok-5e3";
constexpr char kUserId[] = "1001";
constexpr int kLessonId = 321;
constexpr quint32 kClassId = 654;

inline void fillCore(const QString &baseUrl, const QString &role = QStringLiteral("STUDENT"))
{
    CYqYavCore *core = CYqYavCore::instance();
    core->appConfig.networkUrl.yav_api_url = baseUrl;
    core->appConfig.networkUrl.buy_course_url = baseUrl + QStringLiteral("/buy/course");
    core->appConfig.version = QStringLiteral("3.2.1");
    core->appConfig.demandVersion = QStringLiteral("77");
    core->loginInfo.accessToken = QString::fromLatin1(kToken);
    core->loginInfo.role = role;
    core->loginInfo.mobile = QStringLiteral("13800000000");
    core->loginInfo.loginProdId = QStringLiteral("P-9");
    core->loginInfo.accountNumber = QStringLiteral("acc-1");
    core->loginInfo.lastLoginUid = QString::fromLatin1(kUserId);
    core->loginInfo.selfInfo.userId = QString::fromLatin1(kUserId);
    core->loginInfo.selfInfo.name = QStringLiteral("Ann");
    core->loginInfo.selfInfo.role = role;
    core->courseInfo = CourseInfo();
    core->courseInfo.lessonId = kLessonId;
    core->courseInfo.classId = kClassId;
    core->courseInfo.eduLessonId = 987;
    core->courseInfo.classType = 3;
    core->courseInfo.lessonName = QStringLiteral("Fractions");
    core->courseInfo.prodId = QStringLiteral("prod-4");
    core->classroomWindow = nullptr;
}

inline QJsonObject bodyOf(const YqTestHttpServer::RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// Receives what the transport hands to a caller's slot.
class Receiver : public QObject
{
    Q_OBJECT
public:
    QList<YqYavCore::Request> requests;
    QList<YqYavCore::Response> responses;
    QList<QByteArray> replyBodies;
    QList<QVariant> replyProperties;

public slots:
    void onDone(const YqYavCore::Request &request, const YqYavCore::Response &response)
    {
        requests.append(request);
        responses.append(response);
    }
    void onReply()
    {
        auto *reply = qobject_cast<QNetworkReply *>(sender());
        if (!reply)
            return;
        replyBodies.append(reply->readAll());
        replyProperties.append(reply->property("reportKey"));
        reply->deleteLater();
    }
};

inline const char *doneSlot()
{
    return SLOT(onDone(const Request&, const Response&));
}

inline const char *replySlot()
{
    return SLOT(onReply());
}

// Lets a reply that has reached the client be handled: a later request answered after a
// short delay comes back only after it.
inline void settle(YqTestHttpServer &server, CYqNetworkRequest &client)
{
    YqTestHttpServer::Reply marker = YqTestHttpServer::Reply::envelope("\"0\"", "", "null");
    marker.delayMs = 150;
    server.setReply(QStringLiteral("/marker"), marker);
    Receiver probe;
    client.getNetworkFile(server.url(QStringLiteral("/marker")), &probe, doneSlot());
    QTRY_COMPARE_WITH_TIMEOUT(probe.responses.size(), 1, 5000);
}

// The local server and a fresh client per test case.
struct Harness
{
    YqTestHttpServer server;
    std::unique_ptr<CYqNetworkRequest> client;

    // Fills the core, forgets the requests seen, answers unscripted paths with success.
    void reset(const QString &role = QStringLiteral("STUDENT"))
    {
        fillCore(server.url(QString()), role);
        server.clearRequests();
        server.setDefaultReply(YqTestHttpServer::Reply::envelope("\"0\"", "", "null"));
        client = std::make_unique<CYqNetworkRequest>(nullptr);
    }
    // Waits for the request of the case and for its reply to be handled.
    bool handled()
    {
        if (!server.waitForRequests(1, 5000))
            return false;
        settle(server, *client);
        return true;
    }
};

} // namespace EndpointFixture

Q_DECLARE_METATYPE(YqTestHttpServer::Reply)
