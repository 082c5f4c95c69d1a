#include "CKeychainCredentialStore.h"

#include <qt5keychain/keychain.h>

#include <QDebug>
#include <QEventLoop>
#include <QTimer>

namespace {

// Runs a job to its end; false when it did not finish in time.
bool runJob(QKeychain::Job& job, int timeoutMs)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job.start();
    if (!finished)
        loop.exec();
    return finished;
}

} // namespace

CKeychainCredentialStore::CKeychainCredentialStore(const QString& service, int timeoutMs)
    : m_service(service)
    , m_timeoutMs(timeoutMs)
{
}

ICredentialStore::ReadResult CKeychainCredentialStore::readPassword(const QString& account, QString& password)
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(account);
    if (!runJob(job, m_timeoutMs)) {
        qWarning() << "credential store: no answer reading" << account;
        return ReadResult::Failed;
    }
    if (job.error() == QKeychain::EntryNotFound)
        return ReadResult::NotFound;
    if (job.error() != QKeychain::NoError) {
        qWarning() << "credential store: cannot read" << account << job.errorString();
        return ReadResult::Failed;
    }
    password = job.textData();
    return ReadResult::Found;
}

bool CKeychainCredentialStore::writePassword(const QString& account, const QString& password)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(account);
    job.setTextData(password);
    if (!runJob(job, m_timeoutMs) || job.error() != QKeychain::NoError) {
        qWarning() << "credential store: cannot store" << account << job.errorString();
        return false;
    }
    return true;
}

bool CKeychainCredentialStore::removePassword(const QString& account)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(account);
    if (!runJob(job, m_timeoutMs)) {
        qWarning() << "credential store: no answer removing" << account;
        return false;
    }
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound) {
        qWarning() << "credential store: cannot remove" << account << job.errorString();
        return false;
    }
    return true;
}
