#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QProcess;

/// The fake object-storage server (fake_storage_server.py) as a child process: TLS on
/// 127.0.0.1 with a certificate from a throw-away test CA, buckets as <bucket>.localhost.
class YqTestStorageServer
{
public:
    YqTestStorageServer();
    ~YqTestStorageServer();

    /// Makes the CA and the certificate for `buckets` and starts the server. On failure
    /// errorString() says why (a missing python3 or openssl, for example).
    bool start(const QStringList& buckets);
    void stop();
    QString errorString() const { return m_error; }

    quint16 port() const { return m_port; }
    /// "https://localhost:<port>"
    QString endpoint() const;
    /// The test CA to trust.
    QString caFile() const;

    /// One control line (see the script); returns its one-line answer.
    QByteArray command(const QString& line);
    void addCredential(const QString& id, const QString& secret, const QString& token);
    void revoke(const QString& id);
    /// op: put|initiate|part|list|complete; mode: fail500|drop|stall|badxml|noetag|wrongpart|forbidden
    void inject(const QString& op, const QString& mode, int part = 0, int count = 1);
    void clear();
    /// Requests so far: objects {op, part, status, key}.
    QJsonArray requestLog();
    /// Part numbers of the part uploads answered 200, in arrival order.
    QList<int> storedParts();
    /// MD5 (hex) of a stored object, empty when there is none.
    QString objectMd5(const QString& bucket, const QString& key);
    qint64 objectSize(const QString& bucket, const QString& key);
    int uploadsInProgress();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    QString m_error;
};
