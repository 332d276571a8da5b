// The player's graphics-quality choice: its names, its preference key and who hears of a change.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace eng {
class Prefs;
}

// Auto lets the game pick the tier by measuring frames; the others fix it.
enum class QualityChoice { Auto = 0, Low = 1, Medium = 2, High = 3 };

class QualitySetting {
 public:
  // Preference key (string: "auto", "low", "medium" or "high").
  static constexpr const char* kKey = "quality";

  static const char* Name(QualityChoice choice);
  static std::optional<QualityChoice> Parse(std::string_view name);
  // The settings row's order: auto, high, medium, low, then auto again.
  static QualityChoice Next(QualityChoice choice);

  // The stored choice; missing is auto, an unknown value is auto with a log line.
  static QualityChoice Load(const eng::Prefs& prefs);
  static void Store(eng::Prefs& prefs, QualityChoice choice);

  // The choice in force for this run (set at start, by --quality or from the preferences).
  static QualityChoice Current();
  // Makes a choice current and tells the listener; does not store it.
  static void SetCurrent(QualityChoice choice);
  // The player's choice from the settings: stored in the main preferences and made current.
  static void Choose(QualityChoice choice);
  // One listener (the quality director); an empty function removes it.
  static void SetListener(std::function<void(QualityChoice)> listener);

  static void ResetForTests();
};
