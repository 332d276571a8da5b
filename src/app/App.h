// The application: set-up, the frame loop, tear-down.
#pragma once

#include "app/CommandLine.h"

// Runs the game as the command line asks; returns the process exit status.
int RunApp(const CommandLine& options);

// Registers every type that data files can name.
void RegisterAllTypes();
