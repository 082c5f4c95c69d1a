#pragma once
// The loopback's user defaults: a settings store of the client's own (a QSettings file), or
// values kept in memory only when there is none (the process argument "--no-persistent-data").
// Read only here: nothing writes "PreferredDeviceUIDs".
#include <QSettings>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class YLPUserDefaults
{
public:
    static constexpr const char* kPreferredDeviceUIDsKey = "PreferredDeviceUIDs";

    /// @p defaults null: in memory only.
    explicit YLPUserDefaults(std::shared_ptr<QSettings> defaults);

    /// The store's value when there is a store, else the in-memory one.
    QVariant get(const QString& key) const;
    /// The stored list, most preferred first; empty when none. A value that is not a list and
    /// entries that are not texts are left out with a log line (INI keeps a one-entry list as
    /// its text, so a single text counts as a list of one).
    QStringList preferredDeviceUIDs() const;

private:
    std::shared_ptr<QSettings> defaults;
    QVariantMap transientDefaults;
};
