/*
 * Looks up a key in the settings store, or in memory when there is no store, and turns the value
 * found into a plain list of UIDs, whichever type it came back as.
 */
#include "YLPUserDefaults.h"

#include <QDebug>

YLPUserDefaults::YLPUserDefaults(std::shared_ptr<QSettings> store) : defaults(std::move(store)) {}

QVariant YLPUserDefaults::get(const QString& key) const
{
    if (defaults)
        return defaults->value(key);
    return transientDefaults.value(key);
}

QStringList YLPUserDefaults::preferredDeviceUIDs() const
{
    const QVariant value = get(QLatin1String(kPreferredDeviceUIDsKey));
    // A key that is not there gives an invalid QVariant. That is simply the case of no list, so
    // nothing is logged.
    if (!value.isValid())
        return {};
    QVariantList entries;
    switch (value.userType()) {
    case QMetaType::QString:
        return {value.toString()};
    case QMetaType::QStringList:
        return value.toStringList();
    case QMetaType::QVariantList:
        entries = value.toList();
        break;
    default:
        qDebug().noquote() << "YLPUserDefaults::preferredDeviceUIDs: the stored preferred devices are not a list, "
                              "ignored:"
                           << value.typeName();
        return {};
    }
    QStringList uids;
    // Unfit entries drop out one by one and the rest keep their order: "A", 5, "B" gives "A", "B".
    for (const QVariant& entry : entries) {
        if (entry.userType() == QMetaType::QString)
            uids << entry.toString();
        else
            qDebug().noquote() << "YLPUserDefaults::preferredDeviceUIDs: a stored preferred device is not a text, "
                                  "ignored:"
                               << entry.typeName();
    }
    return uids;
}
