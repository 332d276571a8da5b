// The design-event sink: named numbers the game reports, appended to a local JSON-lines file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// One design event as the game sent it.
struct DesignEventRecord {
  int64_t unixSeconds = 0;  // wall-clock time when it was sent
  std::string name;
  float value = 0.f;
};

// Process-wide sink for design events. Events are queued by DesignEvent and written by Flush at the
// end of the frame, one JSON object per line: {"t": <unix seconds>, "event": name, "value": v}.
// Nothing is ever sent over a network. Until Open is called the sink keeps events in memory only.
class Analytics {
 public:
  // Appends future flushes to path (its folder is created when needed).
  static void Open(const std::string& path);
  // Keeps events in memory only (headless runs with a fresh store, tests).
  static void OpenDisabled();

  static void DesignEvent(const std::string& name, float value);

  // Appends the queued events to the file; does nothing when none are queued or when disabled.
  // A NaN or infinite value is written as null.
  // Returns false when the file cannot be written: those events are dropped and the first failure
  // after a success is logged as an error.
  static bool Flush();

  // Every event sent during this run, oldest first, whether written or not.
  static const std::vector<DesignEventRecord>& Recent();

  // Disabled, with no events.
  static void ResetForTests();
};

// "analytics.jsonl" in the folder of the given preferences file.
std::string AnalyticsPathBeside(const std::string& prefsPath);

}  // namespace eng
