#pragma once
// The beauty assets folder of the SDK stand-in ("faceunity/assets": model, beautification item,
// "stiker/<name>/" and "background/<name>/" with a package and an icon each). The build lays the
// shipped set out with yq_nama_assets; the tests lay theirs out with the same writers.
#include <QByteArray>
#include <QString>

namespace YqNamaAssets {

// The model and the beautification packages under `root`.
bool writePackages(const QString& root);
// A sticker folder (its package writes `marker` into the first pixel) with its icon; returns the
// package's path, or an empty text when a file could not be written.
QString writeSticker(const QString& root, const QString& name, int marker, const QByteArray& iconPng);
// A background folder with its package and picture; returns the package's path or an empty text.
QString writeBackground(const QString& root, const QString& name, const QByteArray& picturePng);

// The shipped set: the packages, four stickers and three backgrounds with pictures of their own.
// Written beside `root` and moved into its place, so a reader never finds half a set.
bool writeShipped(const QString& root, QString* error);

} // namespace YqNamaAssets
