// The registration list of process-wide states and the one reset that walks it.
#include "platform/ProcessReset.h"

#include <algorithm>
#include <cstring>

#include "platform/Analytics.h"
#include "platform/DataAsset.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/Tween.h"

namespace eng {
namespace {

// Keeps one ordered list of reset functions and runs it to put process-wide state back to a fresh
// start. The list is built on first use from the engine's own entries, and Register inserts
// further ones at their sorted place. Run calls them in that order and then seeds the random
// generator, while Names reports the same order. The list has no lock.
struct Entry {
  ResetStage stage;
  const char* name;
  ProcessReset::Fn reset;
};

// Compares the text of the names, not their addresses. Entries equal in both stage and name count
// as equivalent, so they stay in the order they were added.
bool Before(const Entry& a, const Entry& b) {
  if (a.stage != b.stage) return a.stage < b.stage;
  return std::strcmp(a.name, b.name) < 0;
}

// Detaches the store from its file as well as emptying it, so a later save cannot overwrite that
// file with the emptied contents.
void ResetPrefs() { Prefs::Main().OpenInMemory(); }
void ResetActiveScene() { Scene::SetActive(nullptr); }
void ResetServices() {
  Haptics::ResetForTests();
  AudioSettings::ResetForTests();
  Application::ResetForTests();
}

std::vector<Entry> EngineEntries() {
  return {
      {ResetStage::Scene, "active scene", &ResetActiveScene},
      {ResetStage::Content, "assets", &AssetLibrary::ResetForTests},
      {ResetStage::Content, "templates", &Templates::ResetForTests},
      {ResetStage::Services, "analytics", &Analytics::ResetForTests},
      {ResetStage::Services, "frame loop", &Engine::ResetForTests},
      {ResetStage::Services, "preferences", &ResetPrefs},
      {ResetStage::Services, "services", &ResetServices},
      {ResetStage::Services, "time", &Time::ResetForTests},
      {ResetStage::Services, "tweens", &Tweens::ResetForTests},
      {ResetStage::Log, "log", &Log::ResetForTests},
  };
}

// Kept sorted; entries are never removed.
std::vector<Entry>& List() {
  // Built on the first call, so a state registering during static initialization finds the
  // engine's entries already in place.
  static std::vector<Entry> list = [] {
    std::vector<Entry> l = EngineEntries();
    std::stable_sort(l.begin(), l.end(), Before);
    return l;
  }();
  return list;
}

}  // namespace

void ProcessReset::Register(ResetStage stage, const char* name, Fn reset) {
  std::vector<Entry>& list = List();
  // Duplicates are recognised by function, not by name: the same function under another stage or
  // name is ignored, and the first registration stands. The name pointer is stored as it is, so
  // its text must outlive the list.
  if (std::any_of(list.begin(), list.end(), [reset](const Entry& e) { return e.reset == reset; })) return;
  const Entry entry{stage, name, reset};
  list.insert(std::upper_bound(list.begin(), list.end(), entry, Before), entry);
}

void ProcessReset::Run(uint64_t seed) {
  // A copy: a reset may make a state that registers itself.
  const std::vector<Entry> list = List();
  // An entry registered during this loop is absent from the copy and first runs at the next Run.
  for (const Entry& e : list) e.reset();
  // Seeding comes last, so numbers drawn by a reset do not shift the sequence that follows.
  Random::Seed(seed);
}

std::vector<std::string> ProcessReset::Names() {
  std::vector<std::string> names;
  for (const Entry& e : List()) names.emplace_back(e.name);
  return names;
}

}  // namespace eng
