// The sample scene's figures in the run statistics.
#pragma once

// Adds, when the active scene has them, "sample_clicks" (the sample button's click count)
// and "sample_marker" ([x, z] of the sample marker) to the statistics. Call once.
void AddSampleStats();
