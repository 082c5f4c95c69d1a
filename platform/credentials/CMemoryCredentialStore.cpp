#include "CMemoryCredentialStore.h"

ICredentialStore::ReadResult CMemoryCredentialStore::readPassword(const QString& account, QString& password)
{
    calls << QStringLiteral("read:") + account;
    if (failing)
        return ReadResult::Failed;
    auto it = entries.constFind(account);
    if (it == entries.constEnd())
        return ReadResult::NotFound;
    password = it.value();
    return ReadResult::Found;
}

bool CMemoryCredentialStore::writePassword(const QString& account, const QString& password)
{
    calls << QStringLiteral("write:") + account;
    if (failing)
        return false;
    entries.insert(account, password);
    return true;
}

bool CMemoryCredentialStore::removePassword(const QString& account)
{
    calls << QStringLiteral("remove:") + account;
    if (failing)
        return false;
    entries.remove(account);
    return true;
}
