// The process-wide log: printing, counting and capture for tests.
#include "platform/Log.h"

#include <cstdio>

namespace eng {
namespace {

// Counts log lines that are errors, then captures or prints each line. The public calls pass
// through Write, which works on one state shared by the whole process, and the capture and quiet
// switches there decide where a line ends up.
struct LogState {
  int errors = 0;
  bool capturing = false;
  bool quiet = false;
  std::vector<Log::Line> captured;
};

// Built on first use, so logging also works during the static initialisation of other files.
LogState& State() {
  static LogState state;
  return state;
}

void Write(LogLevel level, const std::string& text) {
  LogState& s = State();
  // Counted before the capture and quiet tests, so captured errors add to the total too.
  if (level == LogLevel::Error) ++s.errors;
  if (s.capturing) {
    s.captured.push_back({level, text});
    return;
  }
  // Reached only when not capturing, so quiet mode does not keep messages and warnings out of a
  // capture.
  if (s.quiet && level != LogLevel::Error) return;
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
}

}  // namespace

void Log::Message(const std::string& text) { Write(LogLevel::Message, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }
int Log::ErrorCount() { return State().errors; }

// Drops the lines of an earlier capture; StopCapture keeps them, so they can be read after it.
void Log::StartCapture() {
  State().capturing = true;
  State().captured.clear();
}
void Log::StopCapture() { State().capturing = false; }
// Refers to the live list, which changes with further captured lines, a new capture or a reset.
const std::vector<Log::Line>& Log::Captured() { return State().captured; }

bool Log::HasCaptured(LogLevel level, const std::string& text) {
  for (const Line& l : State().captured)
    if (l.level == level && l.text == text) return true;
  return false;
}

void Log::SetQuiet(bool quiet) { State().quiet = quiet; }

// Also ends a capture and turns quiet mode off, besides clearing the count and the lines.
void Log::ResetForTests() { State() = LogState{}; }

}  // namespace eng
