#pragma once

#include "yqyavobs_global.h"

#include <QDataStream>

#include <obs.hpp>

// Engine scene and scene-item handles in a Qt data stream, by the names of their sources.
YQYAVOBS_EXPORT QDataStream &operator<<(QDataStream &out, const OBSScene &scene);
YQYAVOBS_EXPORT QDataStream &operator>>(QDataStream &in, OBSScene &scene);
YQYAVOBS_EXPORT QDataStream &operator<<(QDataStream &out, const OBSSceneItem &item);
YQYAVOBS_EXPORT QDataStream &operator>>(QDataStream &in, OBSSceneItem &item);
