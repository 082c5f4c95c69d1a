/*
 * Keeps one maker per output mode and builds the main object's output handler through it; until
 * SetOutputHandlerMakers has supplied a mode's maker, creating that mode's handler logs a warning
 * and gives null.
 */
#include "window-basic-main-outputs.h"

#include <utility>

namespace {
// Set on the main object's thread before the main object starts; read there only.
OutputHandlerMaker simpleMaker;
OutputHandlerMaker advancedMaker;

BasicOutputHandler *make(const OutputHandlerMaker &maker, OBSBasic *main, const char *mode)
{
    if (!maker) {
        blog(LOG_WARNING, "No %s output handler is available", mode);
        return nullptr;
    }
    return maker(main);
}
} // namespace

// Replaces both makers at once; an empty one switches its mode off.
void SetOutputHandlerMakers(OutputHandlerMaker simple, OutputHandlerMaker advanced)
{
    simpleMaker = std::move(simple);
    advancedMaker = std::move(advanced);
}

BasicOutputHandler *CreateSimpleOutputHandler(OBSBasic *main)
{
    return make(simpleMaker, main, "simple");
}

BasicOutputHandler *CreateAdvancedOutputHandler(OBSBasic *main)
{
    return make(advancedMaker, main, "advanced");
}
