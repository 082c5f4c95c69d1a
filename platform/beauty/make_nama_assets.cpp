// Lays the SDK stand-in's shipped beauty assets out in the folder given: the build tree's
// Resources/faceunity/assets, which the install copies.
#include "YqNamaAssets.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: yq_nama_assets <assets folder>\n");
        return 2;
    }
    QString error;
    if (!YqNamaAssets::writeShipped(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "yq_nama_assets: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
