// The game's run in a browser: frames come from the page's animation frames.
#pragma once

#include "app/CommandLine.h"

// Sets the run up and hands its frames to the browser's main loop; returns only when the run
// cannot start (with its exit status). Only in the browser build.
int RunInBrowserLoop(const CommandLine& options);
