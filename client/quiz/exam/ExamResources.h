#pragma once
// The exam windows' pictures live in a static library, whose resources are registered on first
// use.
void initExamResources();
