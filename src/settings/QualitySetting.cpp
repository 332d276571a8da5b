// The graphics-quality choice: names, stored value and the change listener.
#include "settings/QualitySetting.h"

#include <string>
#include <utility>

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/ProcessReset.h"

namespace {
// Holds the quality choice in force and passes changes to a single listener. Load and Store
// translate between the choice and its stored name, while SetCurrent changes only the running
// game; Choose does both for the player. Load only returns what it finds, so its caller has to
// pass the result to SetCurrent for it to take effect.
QualityChoice g_current = QualityChoice::Auto;
// Puts the choice back between games played in one process.
void RegisterReset() {
  // A static's initialiser runs once, so repeated calls register one reset. The comma expression
  // registers first and then yields true for the flag.
  [[maybe_unused]] static const bool registered =
      (eng::ProcessReset::Register(eng::ResetStage::Game, "quality choice", &QualitySetting::ResetForTests), true);
}
// Built on first use, so it exists whenever a caller reaches it, even during static
// initialisation.
std::function<void(QualityChoice)>& Listener() {
  static std::function<void(QualityChoice)> listener;
  return listener;
}
constexpr QualityChoice kAll[] = {QualityChoice::Auto, QualityChoice::Low, QualityChoice::Medium,
                                  QualityChoice::High};
}  // namespace

const char* QualitySetting::Name(QualityChoice choice) {
  switch (choice) {
    case QualityChoice::Low: return "low";
    case QualityChoice::Medium: return "medium";
    case QualityChoice::High: return "high";
    case QualityChoice::Auto: break;
  }
  return "auto";
}

std::optional<QualityChoice> QualitySetting::Parse(std::string_view name) {
  // Comparing with Name keeps the spellings in one place. The match is exact: "high" gives High,
  // "High" gives nothing.
  for (QualityChoice c : kAll)
    if (name == Name(c)) return c;
  return std::nullopt;
}

QualityChoice QualitySetting::Next(QualityChoice choice) {
  switch (choice) {
    case QualityChoice::Auto: return QualityChoice::High;
    case QualityChoice::High: return QualityChoice::Medium;
    case QualityChoice::Medium: return QualityChoice::Low;
    case QualityChoice::Low: break;
  }
  return QualityChoice::Auto;
}

QualityChoice QualitySetting::Load(const eng::Prefs& prefs) {
  // A missing key is the normal first run, so it returns before the warning below.
  if (!prefs.HasKey(kKey)) return QualityChoice::Auto;
  const std::string stored = prefs.GetString(kKey);
  if (const std::optional<QualityChoice> c = Parse(stored)) return *c;
  eng::Log::Warning("the stored graphics quality \"" + stored + "\" is not auto, low, medium or high; using auto");
  return QualityChoice::Auto;
}

void QualitySetting::Store(eng::Prefs& prefs, QualityChoice choice) { prefs.SetString(kKey, Name(choice)); }

QualityChoice QualitySetting::Current() { return g_current; }

void QualitySetting::SetCurrent(QualityChoice choice) {
  RegisterReset();
  // Set before the call, so a listener that reads Current() sees the new choice. An empty
  // std::function throws when called, hence the test.
  g_current = choice;
  if (Listener()) Listener()(choice);
}

void QualitySetting::Choose(QualityChoice choice) {
  Store(eng::Prefs::Main(), choice);
  SetCurrent(choice);
}

void QualitySetting::SetListener(std::function<void(QualityChoice)> listener) {
  RegisterReset();
  Listener() = std::move(listener);
}

void QualitySetting::ResetForTests() {
  g_current = QualityChoice::Auto;
  // The listener is dropped without being told of the return to Auto.
  Listener() = nullptr;
}
