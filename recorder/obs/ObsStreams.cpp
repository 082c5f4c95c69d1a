/*
 * Writes scene and scene-item handles to a Qt data stream as source names, and turns the names
 * back into handles by asking the engine. A handle therefore comes back only if the engine has a
 * scene of that name at the time of reading. RegisterEngineHandleTypes makes the operators known
 * to Qt's meta-type system.
 */
#include "ObsStreams.h"

namespace {

QString sourceName(obs_source_t *source)
{
    return QString::fromUtf8(source ? obs_source_get_name(source) : "");
}

// The scene of the named source with a new reference held by the handle; empty when none.
OBSScene sceneByName(const QString &name)
{
    OBSScene scene;
    if (obs_source_t *source = obs_get_source_by_name(name.toUtf8().constData())) {
        scene = obs_scene_from_source(source);
        // The lookup gave a reference of its own, returned here; the scene handle has taken
        // another.
        obs_source_release(source);
    }
    return scene;
}

} // namespace

QDataStream &operator<<(QDataStream &out, const OBSScene &scene)
{
    return out << sourceName(scene ? obs_scene_get_source(scene) : nullptr);
}

QDataStream &operator>>(QDataStream &in, OBSScene &scene)
{
    QString name;
    in >> name;
    scene = sceneByName(name);
    return in;
}

QDataStream &operator<<(QDataStream &out, const OBSSceneItem &item)
{
    obs_scene_t *scene = item ? obs_sceneitem_get_scene(item) : nullptr;
    // An empty handle also writes two names, which keeps the reader in step. Items showing the
    // same source in one scene write the same names and cannot be told apart on reading.
    return out << sourceName(scene ? obs_scene_get_source(scene) : nullptr)
               << sourceName(item ? obs_sceneitem_get_source(item) : nullptr);
}

QDataStream &operator>>(QDataStream &in, OBSSceneItem &item)
{
    QString sceneName;
    QString sourceName;
    in >> sceneName >> sourceName;
    const OBSScene scene = sceneByName(sceneName);
    item = scene ? obs_scene_find_source(scene, sourceName.toUtf8().constData()) : nullptr;
    return in;
}

QDataStream &operator<<(QDataStream &out, const SignalContainer<OBSScene> &scene)
{
    return out << scene.ref;
}

QDataStream &operator>>(QDataStream &in, SignalContainer<OBSScene> &scene)
{
    // Only ref is replaced; handlers already in the container stay.
    return in >> scene.ref;
}

QDataStream &operator<<(QDataStream &out, const OBSSignalList &)
{
    return out;
}

QDataStream &operator>>(QDataStream &in, OBSSignalList &)
{
    return in;
}

void RegisterEngineHandleTypes()
{
    // The static's initialiser runs once, even with several threads calling. Queued connections
    // find types by name, so the texts must match the spelling in signal signatures.
    static const bool registered = [] {
        qRegisterMetaType<SignalContainer<OBSScene>>("SignalContainer<OBSScene>");
        qRegisterMetaTypeStreamOperators<SignalContainer<OBSScene>>("SignalContainer<OBSScene>");
        qRegisterMetaType<OBSScene>("OBSScene");
        qRegisterMetaType<OBSSceneItem>("OBSSceneItem");
        qRegisterMetaType<OBSSource>("OBSSource");
        qRegisterMetaType<obs_hotkey_id>("obs_hotkey_id");
        qRegisterMetaType<OBSSignalList>("std::vector<std::shared_ptr<OBSSignal>>");
        qRegisterMetaTypeStreamOperators<OBSSignalList>("std::vector<std::shared_ptr<OBSSignal>>");
        qRegisterMetaTypeStreamOperators<OBSScene>("OBSScene");
        qRegisterMetaTypeStreamOperators<OBSSceneItem>("OBSSceneItem");
        return true;
    }();
    (void)registered;
}
