#pragma once

#include <QString>

// The platform's secure store for secrets, one entry per account name.
class ICredentialStore
{
public:
    enum class ReadResult { Found, NotFound, Failed };

    virtual ~ICredentialStore() = default;
    virtual ReadResult readPassword(const QString& account, QString& password) = 0;
    virtual bool writePassword(const QString& account, const QString& password) = 0;
    // True when no entry is left for the account.
    virtual bool removePassword(const QString& account) = 0;
};
