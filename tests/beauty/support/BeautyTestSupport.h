#pragma once
// Beauty assets of our own (tiny packages the SDK stand-in reads) and frame builders.

#include "CYqYavCore.h"
#include "FaceUnity.h"
#include "YqNamaAssets.h"
#include "YqNamaStandIn.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace BeautyTest {

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An application folder "app" (made the working directory) beside "Resources/faceunity/assets".
class Assets
{
public:
    Assets()
    {
        QDir().mkpath(appDir());
        QDir::setCurrent(appDir());
    }
    bool isValid() const { return m_dir.isValid(); }
    QString appDir() const { return m_dir.path() + QStringLiteral("/app"); }
    QString assetsDir() const { return m_dir.path() + QStringLiteral("/Resources/faceunity/assets"); }
    QString modelPath() const { return assetsDir() + QStringLiteral("/ai_face_processor_pc.bundle"); }
    QString beautyPath() const { return assetsDir() + QStringLiteral("/face_beautification.bundle"); }

    // The packages through the writers of the assets the build ships.
    void writePackages() { YqNamaAssets::writePackages(assetsDir()); }
    // A sticker folder with its bundle (marker value) and icon; returns the bundle path.
    QString addSticker(const QString& name, int marker)
    {
        return YqNamaAssets::writeSticker(assetsDir(), name, marker, "png");
    }
    void addBackground(const QString& name) { YqNamaAssets::writeBackground(assetsDir(), name, "png"); }

private:
    QTemporaryDir m_dir;
};

inline QString paramsFilePath()
{
    return CYqYavCore::instance()->getUserConfigDir() + QStringLiteral("/faceunityparams.json");
}

// An I420 frame with padded rows: pattern bytes in the picture, a sentinel in the padding.
struct I420Frame
{
    static constexpr uint8_t kPadding = 0xA5;
    int width = 0;
    int height = 0;
    int strides[3] = {0, 0, 0};
    std::vector<uint8_t> planes[3];
    agora::media::IVideoFrameObserver::VideoFrame frame;

    I420Frame(int w, int h, int yPad = 0, int uvPad = 0)
        : width(w), height(h)
    {
        const int cw = (w + 1) / 2;
        const int ch = (h + 1) / 2;
        strides[0] = w + yPad;
        strides[1] = strides[2] = cw + uvPad;
        const int rows[3] = {h, ch, ch};
        const int cols[3] = {w, cw, cw};
        for (int p = 0; p < 3; ++p) {
            planes[p].assign(static_cast<size_t>(strides[p]) * rows[p], kPadding);
            for (int r = 0; r < rows[p]; ++r)
                for (int c = 0; c < cols[p]; ++c)
                    planes[p][static_cast<size_t>(r) * strides[p] + c] = pattern(p, r, c);
        }
        frame.type = agora::media::IVideoFrameObserver::FRAME_TYPE_YUV420;
        frame.width = w;
        frame.height = h;
        frame.yStride = strides[0];
        frame.uStride = strides[1];
        frame.vStride = strides[2];
        frame.yBuffer = planes[0].data();
        frame.uBuffer = planes[1].data();
        frame.vBuffer = planes[2].data();
    }
    // Mid-range values, so a lift of up to 40 never saturates.
    static uint8_t pattern(int plane, int row, int col)
    {
        return static_cast<uint8_t>(60 + (plane * 37 + row * 7 + col * 3) % 120);
    }
    int planeWidth(int p) const { return p == 0 ? width : (width + 1) / 2; }
    int planeHeight(int p) const { return p == 0 ? height : (height + 1) / 2; }
    uint8_t at(int p, int row, int col) const { return planes[p][static_cast<size_t>(row) * strides[p] + col]; }

    // Empty when every picture byte is the pattern plus the plane's delta and every padding byte
    // is the sentinel; otherwise where it first differs. `marker` (>= 0) is expected in Y(0,0).
    QString check(int lift, int marker = -1) const
    {
        const int delta[3] = {lift, lift / 2, -(lift / 2)};
        for (int p = 0; p < 3; ++p) {
            for (int r = 0; r < planeHeight(p); ++r) {
                for (int c = 0; c < strides[p]; ++c) {
                    int want = c < planeWidth(p) ? pattern(p, r, c) + delta[p] : kPadding;
                    if (p == 0 && r == 0 && c == 0 && marker >= 0)
                        want = marker;
                    if (at(p, r, c) != want)
                        return QStringLiteral("plane %1 row %2 col %3: %4, expected %5")
                            .arg(p).arg(r).arg(c).arg(at(p, r, c)).arg(want);
                }
            }
        }
        return QString();
    }
};

struct RgbaFrame
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    RgbaFrame(int w, int h)
        : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4)
    {
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = pattern(i);
    }
    static uint8_t pattern(size_t i) { return static_cast<uint8_t>(50 + (i * 13) % 130); }
    QString check(int lift, int marker = -1) const
    {
        for (size_t i = 0; i < pixels.size(); ++i) {
            int want = pattern(i) + (i % 4 == 3 ? 0 : lift);
            if (i < 3 && marker >= 0)
                want = marker;
            if (pixels[i] != want)
                return QStringLiteral("byte %1: %2, expected %3").arg(i).arg(pixels[i]).arg(want);
        }
        return QString();
    }
};

} // namespace BeautyTest
