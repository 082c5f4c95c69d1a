// The core's TLS set-up against a server of our own on 127.0.0.1 whose certificate a throw-away
// authority signed: the authority named by SSL_CERT_FILE is trusted (it is set before the first
// request reads it, once per process), a name under .localhost reaches the loopback host with the
// name kept for the Host header and the certificate check, and a name the certificate does not
// carry is still refused.
#include "UrlUtility.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers each request with "ok" over TLS and keeps the Host headers it saw.
class TlsServer : public QTcpServer
{
public:
    // Certificate and key must be set before the first client connects, because each new socket is
    // given them as it is accepted.
    QSslCertificate certificate;
    QSslKey key;
    QStringList hosts;

protected:
    // Takes over the raw descriptor in place of the base class, so that the connection speaks TLS
    // from its first byte. The socket is never queued as a pending connection; the handlers below
    // do all the work and the socket deletes itself on disconnect.
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        // Without a descriptor the socket never emits disconnected, so it has to be deleted here.
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(certificate);
        socket->setPrivateKey(key);
        // The socket is also the context object, so the handler goes away together with it.
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            // A request may arrive in several pieces. They are collected per socket, and nothing
            // is answered until the blank line that ends the headers has come.
            m_buffer[socket] += socket->readAll();
            const QByteArray& text = m_buffer[socket];
            if (!text.contains("\r\n\r\n"))
                return;
            // Lower case is used only to find the header; the value is recorded as sent. "Host:
            // pic.localhost:4321\r" is stored as "pic.localhost:4321", trimmed() removing the
            // space and the "\r" left by the split.
            for (const QByteArray& line : text.split('\n')) {
                if (line.toLower().startsWith("host:"))
                    hosts << QString::fromLatin1(line.mid(5).trimmed());
            }
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
            // Closes only after the pending reply has been written, so "ok" is not cut off.
            socket->disconnectFromHost();
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->startServerEncryption();
    }

private:
    QHash<QSslSocket*, QByteArray> m_buffer;
};

// An unreadable file gives an empty array, which leads to a null certificate or key and is caught
// by the check in initTestCase().
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestLocalTls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void routedNames_data();
    void routedNames();
    void requests_data();
    void requests();

private:
    QNetworkReply::NetworkError get(const QNetworkRequest& request, QByteArray* body);
    QTemporaryDir m_dir;
    TlsServer m_server;
};

void TestLocalTls::initTestCase()
{
    // The order matters: the script makes the files, the server loads its pair and listens, and
    // only then is SSL_CERT_FILE set and the list of authorities asked for.
    QVERIFY(m_dir.isValid());
    QProcess make;
    // The script is given the temporary folder; storage.pem, storage.key and ca.pem are read from
    // there afterwards.
    make.start(QStringLiteral("bash"), {QStringLiteral(YQ_STORAGE_CERT_SCRIPT), m_dir.path(), QStringLiteral("pic")});
    QVERIFY(make.waitForFinished(60000));
    QCOMPARE(make.exitCode(), 0);
    m_server.certificate = QSslCertificate(readAll(m_dir.filePath(QStringLiteral("storage.pem"))), QSsl::Pem);
    m_server.key = QSslKey(readAll(m_dir.filePath(QStringLiteral("storage.key"))), QSsl::Rsa, QSsl::Pem);
    QVERIFY(!m_server.certificate.isNull() && !m_server.key.isNull());
    // No port is named, so the system picks a free one; requests() asks the server for it.
    QVERIFY(m_server.listen(QHostAddress::LocalHost));
    // Before anything reads the trusted authorities.
    qputenv("SSL_CERT_FILE", m_dir.filePath(QStringLiteral("ca.pem")).toLocal8Bit());
    const QSslCertificate authority(readAll(m_dir.filePath(QStringLiteral("ca.pem"))), QSsl::Pem);
    // If the system already knew this authority, the next check would prove nothing about
    // SSL_CERT_FILE.
    QVERIFY(!QSslConfiguration::systemCaCertificates().contains(authority));
    QVERIFY(UrlUtility::trustedAuthorities().contains(authority));
    QVERIFY(UrlUtility::trustedAuthorities().size() > 1); // the system's are kept
}

void TestLocalTls::routedNames_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<QString>("verifyName");
    // Only the host in the URL changes; port, path and query stay. The Host header carries name
    // and port, while the name for the certificate check has no port.
    QTest::newRow("bucket and region") << "https://b.r.localhost:9443/k/x.png?a=1" << "https://127.0.0.1:9443/k/x.png?a=1"
                                       << QByteArray("b.r.localhost:9443") << "b.r.localhost";
    QTest::newRow("no port") << "http://pic.localhost/x" << "http://127.0.0.1/x" << QByteArray("pic.localhost") << "pic.localhost";
    // The name comes out in lower case in both the Host header and the name to verify.
    QTest::newRow("upper case") << "https://PIC.LocalHost/x" << "https://127.0.0.1/x" << QByteArray("pic.localhost")
                                << "pic.localhost";
    // This row and those below are left as they are, with no Host header or verify name set. A
    // name must end in ".localhost", dot included: "mylocalhost" lacks the dot and
    // "localhost.example.com" has the word at the wrong end.
    QTest::newRow("localhost itself") << "https://localhost:8/x" << "https://localhost:8/x" << QByteArray() << "";
    QTest::newRow("localhost inside a name") << "https://localhost.example.com/x" << "https://localhost.example.com/x"
                                             << QByteArray() << "";
    QTest::newRow("ends like it") << "https://mylocalhost/x" << "https://mylocalhost/x" << QByteArray() << "";
    QTest::newRow("other host") << "https://a.example/x" << "https://a.example/x" << QByteArray() << "";
}

void TestLocalTls::routedNames()
{
    QFETCH(QString, url);
    QFETCH(QString, sent);
    QFETCH(QByteArray, host);
    QFETCH(QString, verifyName);
    QNetworkRequest request;
    UrlUtility::setupRequest(request, url, QString());
    QCOMPARE(request.url(), QUrl(sent));
    // A header that was not set reads as an empty array, which is what the unrouted rows expect.
    QCOMPARE(request.rawHeader("Host"), host);
    QCOMPARE(request.peerVerifyName(), verifyName);
}

// Runs one request to its end and returns its error. On a timeout the body is left untouched, and
// the reply is destroyed with the manager that owns it.
QNetworkReply::NetworkError TestLocalTls::get(const QNetworkRequest& request, QByteArray* body)
{
    // A manager of its own each time: no connection or TLS session is shared between cases.
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(request);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // A reply that finished before the spy was attached would not signal again, and the wait would
    // run its full 20 seconds.
    if (!reply->isFinished() && !finished.wait(20000))
        return QNetworkReply::TimeoutError;
    *body = reply->readAll();
    const QNetworkReply::NetworkError error = reply->error();
    delete reply;
    return error;
}

void TestLocalTls::requests_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("the certificate's name under .localhost") << "pic.localhost" << true;
    QTest::newRow("the loopback address") << "127.0.0.1" << true;
    // This name is routed to the same server; only the name check during the handshake makes it
    // fail.
    QTest::newRow("a name the certificate lacks") << "other.localhost" << false;
}

void TestLocalTls::requests()
{
    QFETCH(QString, host);
    QFETCH(bool, succeeds);
    // The server is shared by the rows, so hosts seen by an earlier row must go first.
    m_server.hosts.clear();
    QNetworkRequest request;
    const QString url = QStringLiteral("https://%1:%2/picture.png").arg(host).arg(m_server.serverPort());
    UrlUtility::setupRequest(request, url, QString());
    QByteArray body;
    const QNetworkReply::NetworkError error = get(request, &body);
    if (!succeeds) {
        QCOMPARE(error, QNetworkReply::SslHandshakeFailedError);
        // The client gave up during the handshake, before any HTTP header was sent.
        QVERIFY(m_server.hosts.isEmpty());
        return;
    }
    QCOMPARE(error, QNetworkReply::NoError);
    QCOMPARE(body, QByteArray("ok"));
    QVERIFY2(m_server.hosts == QStringList{QStringLiteral("%1:%2").arg(host).arg(m_server.serverPort())},
             qPrintable(m_server.hosts.join(QLatin1Char(' '))));
}

// Nothing here needs a display; the core application supplies the event loop that network replies
// and TLS sockets need.
QTEST_GUILESS_MAIN(TestLocalTls)
#include "tst_localtls.moc"
