// Leak reports of the widget tests with whole stacks: Qt's libraries have no frame pointers, so
// the fast unwinder stops after one frame and a leak inside Qt could not be told from ours.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
