// The preference store: the player's persisted int, float and string values, kept in one file.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace eng {

// A store of typed values by key. A key holds exactly one type; setting a value of another type
// replaces the old one, and reading a key as another type gives the default.
//
// Lifetime: OpenFile or OpenInMemory, then reads and writes during play, FlushThrottled at the end
// of every frame, FlushNow on quit, focus loss and scene reload. Writes to disk are atomic: after a
// crash the file holds either the previous or the new contents.
class Prefs {
 public:
  // The game's store. Starts in memory (nothing is written) until the program opens a file.
  static Prefs& Main();
  // Empties the game's store and puts it back in memory.
  static void ResetMainForTests();

  // Loads the store from path and remembers it as the file that Save writes. A missing file gives an
  // empty store and is not an error. A file that cannot be read or has the wrong shape is renamed to
  // "<path>.corrupt-<YYYYMMDD-HHMMSS>" (with "-N" added if taken), logged as an error, and the store
  // starts empty; so is a file larger than kMaxFileBytes. A path that is not a regular file (a
  // folder, a FIFO) is left alone: the store stays in memory and says so once in the log. Returns
  // false in these cases. The path is opened without blocking. Discards the current contents unsaved.
  bool OpenFile(const std::string& path);
  // Empties the store and detaches it from any file: Save never touches the disk afterwards.
  void OpenInMemory();

  // The file written by Save; empty while in memory.
  const std::string& Path() const { return path_; }
  bool IsInMemory() const { return path_.empty(); }

  bool HasKey(const std::string& key) const;
  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0.f) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;

  // Setting a key to the value and type it already holds leaves the store clean.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the whole store now (always, even when clean). In memory it only marks the store clean.
  // On failure returns false, keeps the previous file untouched and the store dirty; the first
  // failure after a success is logged as an error, repeats are not (the frame loop retries).
  bool Save();
  // True when the store holds changes that Save has not written yet.
  bool IsDirty() const { return dirty_; }
  // End-of-frame flush: saves when dirty and at least kThrottleSeconds have passed since the last
  // save made by this function. nowSeconds is any clock that only moves forward (unscaled time).
  void FlushThrottled(double nowSeconds);
  // Saves at once when dirty (quit, focus loss, scene reload).
  void FlushNow();

  static constexpr double kThrottleSeconds = 0.25;
  // The largest file OpenFile reads, and the longest string SetString stores (a longer one is
  // refused and logged), so that a save stays cheap.
  static constexpr size_t kMaxFileBytes = size_t{1} << 20;
  static constexpr size_t kMaxStringBytes = size_t{64} << 10;

  // Called after every save that reached the file, for a platform where a written file needs one
  // more step to outlast the process (a browser's storage); null for none.
  static void SetAfterSaveHook(void (*hook)());

 private:
  using Value = std::variant<int, float, std::string>;
  void Set(const std::string& key, Value value);
  void MoveAside(const std::string& reason);

  std::map<std::string, Value> values_;
  std::string path_;
  bool dirty_ = false;
  bool lastSaveFailed_ = false;
  bool hasThrottledSave_ = false;
  double lastThrottledSave_ = 0.0;
};

// Where earlier versions kept the preference file, still read when a player's file is there
// (see eng::PrefsPath in platform/system/UserFolders.h): "$XDG_DATA_HOME/restaurant/prefs.json",
// else "$HOME/.local/share/restaurant/prefs.json", else "prefs.json" in the working folder.
std::string LegacyPrefsPath();

}  // namespace eng
