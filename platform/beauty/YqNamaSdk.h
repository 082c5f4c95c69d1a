#pragma once
// The beauty SDK's calls as the beauty filter's renderer makes them. Every call runs on the
// renderer's thread, on which a GL context is current.
#include <cstddef>

#if defined(YQNAMASTANDIN_LIBRARY)
#define YQNAMA_EXPORT __attribute__((visibility("default")))
#else
#define YQNAMA_EXPORT
#endif

// Render formats of fuRenderItemsEx2 (input and output alike).
enum { FU_FORMAT_RGBA_BUFFER = 4, FU_FORMAT_I420_BUFFER = 13 };
// Model type of the face processor.
enum { FU_AITYPE_FACEPROCESSOR = 1024 };

extern "C" {
// Starts the SDK on the GL context current on the calling thread. `licenceKey` may be empty.
// Returns 1 on success, 0 when no GL context is current.
YQNAMA_EXPORT int fuSetup(const char* licenceKey, int keyLength);
YQNAMA_EXPORT int fuLoadAIModelFromPackage(const void* data, int size, int modelType);
YQNAMA_EXPORT int fuReleaseAIModel(int modelType);
// Returns an item handle (0 or more) or -1 when the package is not one.
YQNAMA_EXPORT int fuCreateItemFromPackage(const void* data, int size);
YQNAMA_EXPORT int fuDestroyItem(int item);
YQNAMA_EXPORT int fuDestroyAllItems();
YQNAMA_EXPORT int fuSetMaxFaces(int maxFaces);
YQNAMA_EXPORT int fuItemSetParamd(int item, const char* name, double value);
YQNAMA_EXPORT int fuItemSetParams(int item, const char* name, const char* value);
// Renders the items over the frame. I420 buffers hold the Y plane (width x height), then U and
// V ((width+1)/2 x (height+1)/2 each), rows packed. Returns 1 when the frame was rendered.
YQNAMA_EXPORT int fuRenderItemsEx2(int outFormat, void* outBuffer, int inFormat, const void* inBuffer,
                                   int width, int height, int frameId, const int* items, int itemCount,
                                   int flags, const void* itemMasks);
YQNAMA_EXPORT int fuDestroyLibData();
YQNAMA_EXPORT int fuOnDeviceLost();
}
