#pragma once

#include "yqyavobs_global.h"

#include <QDataStream>

#include <obs.hpp>

// Engine scene and scene-item handles in a Qt data stream, by the names of their sources.
YQYAVOBS_EXPORT QDataStream &operator<<(QDataStream &out, const OBSScene &scene);
YQYAVOBS_EXPORT QDataStream &operator>>(QDataStream &in, OBSScene &scene);
YQYAVOBS_EXPORT QDataStream &operator<<(QDataStream &out, const OBSSceneItem &item);
YQYAVOBS_EXPORT QDataStream &operator>>(QDataStream &in, OBSSceneItem &item);

#include <QMetaType>

#include <memory>
#include <vector>

// A handle with the engine signal connections made for it.
template<typename OBSRef> struct SignalContainer {
    OBSRef ref;
    std::vector<std::shared_ptr<OBSSignal>> handlers;
};

using OBSSignalList = std::vector<std::shared_ptr<OBSSignal>>;

// The container streams as its handle; a list of connections writes and reads nothing.
YQYAVOBS_EXPORT QDataStream &operator<<(QDataStream &out, const SignalContainer<OBSScene> &scene);
YQYAVOBS_EXPORT QDataStream &operator>>(QDataStream &in, SignalContainer<OBSScene> &scene);
YQYAVOBS_EXPORT QDataStream &operator<<(QDataStream &out, const OBSSignalList &signalList);
YQYAVOBS_EXPORT QDataStream &operator>>(QDataStream &in, OBSSignalList &signalList);

Q_DECLARE_METATYPE(OBSScene)
Q_DECLARE_METATYPE(OBSSceneItem)
Q_DECLARE_METATYPE(OBSSource)
Q_DECLARE_METATYPE(SignalContainer<OBSScene>)
Q_DECLARE_METATYPE(OBSSignalList)

// Registers the handle types (with their stream operators) for queued connections; once.
YQYAVOBS_EXPORT void RegisterEngineHandleTypes();
