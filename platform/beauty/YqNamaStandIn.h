#pragma once
// What the beauty SDK stand-in offers tests and benchmarks beside the SDK calls.
//
// Packages are small text files of our own: a first line "YQNAMA model", "YQNAMA beauty",
// "YQNAMA sticker <0-255>" or "YQNAMA background" (a background is never rendered); the
// functions below give their bytes. Pixel rule of a render (deterministic):
// - a beauty item with "is_beauty_on" not 0 lifts brightness by liftFor(blur_level):
//   RGBA: R, G, B += lift; I420: Y += lift, U += lift / 2, V -= lift / 2 (all saturated);
// - each sticker item then writes its value into the first pixel (RGBA: R, G, B; I420: Y).
#include "YqNamaSdk.h"

#include <cstdint>
#include <string>
#include <vector>

namespace YqNamaStandIn {

struct Call
{
    std::string function;     // "fuSetup", "fuItemSetParamd", "fuRenderItemsEx2", ...
    int item = -1;            // item handle, model type or max faces, as the call has it
    std::string name;         // parameter name
    double number = 0.0;      // numeric parameter value
    std::string text;         // string parameter value
    int format = 0;           // render format
    int width = 0;
    int height = 0;
    int frameId = -1;
    int flags = 0;
    std::vector<int> items;   // rendered items, in order
    bool glCurrent = false;   // a GL context was current on the calling thread
    int result = 0;           // what the call returned
};

YQNAMA_EXPORT std::vector<Call> calls();
YQNAMA_EXPORT std::vector<Call> callsOf(const std::string& function);
YQNAMA_EXPORT void clearCalls();
// Delay of fuLoadAIModelFromPackage, standing for the SDK's slow model start.
YQNAMA_EXPORT void setModelLoadDelayMs(int delayMs);
// True once fuSetup succeeded; the GL renderer it ran on.
YQNAMA_EXPORT bool isSetUp();
YQNAMA_EXPORT std::string glRenderer();
// Items alive now.
YQNAMA_EXPORT int liveItemCount();

// The package files this SDK reads, byte for byte: the assets the build ships and the tests'
// packages are both made from these.
YQNAMA_EXPORT std::string modelPackage();
YQNAMA_EXPORT std::string beautificationPackage();
// A sticker that writes `marker` (0-255) into the first pixel.
YQNAMA_EXPORT std::string stickerPackage(int marker);
YQNAMA_EXPORT std::string backgroundPackage();

YQNAMA_EXPORT int liftFor(double blurLevel);
// The brightness part of the pixel rule, for a baseline that does the same work.
YQNAMA_EXPORT void liftPixels(int format, uint8_t* buffer, int width, int height, int lift);

} // namespace YqNamaStandIn
