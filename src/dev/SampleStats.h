// The sample scenes' figures in the run statistics.
#pragma once

// Adds, when the active scene has them: "sample_clicks" (the sample button's click count)
// and "sample_marker" ([x, z] of the sample marker); "pad_enters" (accepted enters of the
// sample trigger pad), "mover_position" ([x, z] of the body the sample mover pushes),
// "walker_arrivals" (targets the sample walker reached), "walker_position" ([x, z]) and
// "sitter_sits" (times the sample sitter sat down). Call once.
void AddSampleStats();
