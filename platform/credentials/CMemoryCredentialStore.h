#pragma once

#include "ICredentialStore.h"

#include <QMap>
#include <QStringList>

// In-memory store for tests: keeps its entries, records every call and can be made to fail.
class CMemoryCredentialStore : public ICredentialStore
{
public:
    ReadResult readPassword(const QString& account, QString& password) override;
    bool writePassword(const QString& account, const QString& password) override;
    bool removePassword(const QString& account) override;

    QMap<QString, QString> entries;
    QStringList calls; // "read:<account>", "write:<account>", "remove:<account>"
    bool failing = false;
};
