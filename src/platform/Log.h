// The error and message log: every failure the game reports goes through here.
#pragma once

#include <string>
#include <vector>

namespace eng {

enum class LogLevel { Message, Warning, Error };

// Process-wide log. Lines go to standard error; errors are counted for the run statistics.
// Tests can capture lines instead of printing them.
class Log {
 public:
  static void Message(const std::string& text);
  static void Warning(const std::string& text);
  static void Error(const std::string& text);

  // Number of error lines written since start (or since ResetForTests).
  static int ErrorCount();

  // While capturing, lines are kept in memory (and not printed) until StopCapture.
  static void StartCapture();
  static void StopCapture();
  struct Line {
    LogLevel level;
    std::string text;
  };
  static const std::vector<Line>& Captured();
  // True when a captured line of that level equals text exactly.
  static bool HasCaptured(LogLevel level, const std::string& text);

  // Silences printing of messages and warnings (errors still print). Used by headless runs.
  static void SetQuiet(bool quiet);

  static void ResetForTests();
};

}  // namespace eng
