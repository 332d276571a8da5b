// The game-flow keys of the run statistics.
#pragma once

// Adds "state": the name of the current state of the game's state machine (the one the
// StateTransitionManager drives), or "" when no machine runs.
void AddFlowStats();
