#include "CKeychainCredentialStore.h"

#include <QElapsedTimer>
#include <QtTest>

// Without a Secret Service (no session bus here) the platform store fails cleanly and in time;
// the caller then keeps the password out of every file.
class TestPlatformCredentials : public QObject
{
    Q_OBJECT
private slots:
    void failsWithoutSecretService();
};

void TestPlatformCredentials::failsWithoutSecretService()
{
    CKeychainCredentialStore store(QStringLiteral("YqYavClientTest"), 3000);
    QElapsedTimer timer;
    timer.start();
    QString password = QStringLiteral("unchanged");
    QCOMPARE(store.readPassword(QStringLiteral("student_login"), password), ICredentialStore::ReadResult::Failed);
    QCOMPARE(password, QStringLiteral("unchanged"));
    QVERIFY(!store.writePassword(QStringLiteral("student_login"), QStringLiteral("secret")));
    QVERIFY(!store.removePassword(QStringLiteral("student_login")));
    QVERIFY2(timer.elapsed() < 3 * 3000 + 2000, qPrintable(QString::number(timer.elapsed())));
}

QTEST_GUILESS_MAIN(TestPlatformCredentials)
#include "platform_credentials_test.moc"
