#pragma once
// The answer machine's pictures live in a static library, whose resources are registered on
// first use.
void initAnswerResources();
