#pragma once

#include "yqyavcore_global.h"

#include <QByteArray>
#include <QString>

// The legacy reversible scrambling of earlier versions. It protects nothing: it is kept only to
// read what those versions wrote. The 5-byte key is the setting "login/legacy_scramble_key".
YQYAVCORE_EXPORT QString encodeString(const QString& text);
YQYAVCORE_EXPORT QString decodeString(const QString& text);
YQYAVCORE_EXPORT void xorCalculation(QByteArray& data, const QByteArray& key);
