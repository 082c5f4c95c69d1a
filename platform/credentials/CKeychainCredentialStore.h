#pragma once

#include "ICredentialStore.h"

// The Secret Service (through QtKeychain). Each call waits for its job, at most the time-out.
class CKeychainCredentialStore : public ICredentialStore
{
public:
    explicit CKeychainCredentialStore(const QString& service, int timeoutMs = 5000);

    ReadResult readPassword(const QString& account, QString& password) override;
    bool writePassword(const QString& account, const QString& password) override;
    bool removePassword(const QString& account) override;

private:
    QString m_service;
    int m_timeoutMs;
};
