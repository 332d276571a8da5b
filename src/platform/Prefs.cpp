// The preference store: typed values, the JSON file format, atomic saves and recovery from bad files.
#include "platform/Prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/Json.h"
#include "platform/Log.h"

namespace eng {
namespace {

using nlohmann::json;

// File layout: {"version": 1, "int": {key: n}, "float": {key: x}, "string": {key: "s"}}.
// Floats are written as the shortest decimal that reads back to the same double, and a float
// widened to double is exact, so every finite float round-trips bit for bit. JSON has no
// infinities or NaN; those are written as the strings "inf", "-inf" and "nan".
constexpr int kFormatVersion = 1;

enum class ReadResult { Ok, Missing, Unreadable, NotAFile, TooLarge };

// Opens without blocking (a FIFO at the path must not stall the start) and reads only a regular
// file of at most Prefs::kMaxFileBytes.
ReadResult ReadWholeFile(const std::string& path, std::string& out, std::string& why) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
    why = std::strerror(errno);
    return ReadResult::Unreadable;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? "a folder" : "not a regular file";
    ::close(fd);
    return ReadResult::NotAFile;
  }
  if (st.st_size > static_cast<off_t>(Prefs::kMaxFileBytes)) {
    ::close(fd);
    return ReadResult::TooLarge;
  }
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      why = std::strerror(errno);
      ::close(fd);
      return ReadResult::Unreadable;
    }
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > Prefs::kMaxFileBytes) {  // grew while being read
      ::close(fd);
      return ReadResult::TooLarge;
    }
  }
  ::close(fd);
  return ReadResult::Ok;
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

bool ReadFloat(const json& j, float& out) {
  if (j.is_number()) {
    out = static_cast<float>(j.get<double>());
    return true;
  }
  if (!j.is_string()) return false;
  const std::string& s = j.get_ref<const std::string&>();
  if (s == "inf") out = std::numeric_limits<float>::infinity();
  else if (s == "-inf") out = -std::numeric_limits<float>::infinity();
  else if (s == "nan") out = std::numeric_limits<float>::quiet_NaN();
  else return false;
  return true;
}

json WriteFloat(float v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  return static_cast<double>(v);
}

// Fills values from a parsed document; false when the document does not have the store's shape
// (wrong version, a section that is not an object, a value of the wrong kind, a key in two sections).
template <class Map>
bool ReadDocument(const json& doc, Map& values, std::string& why) {
  if (!doc.is_object()) {
    why = "not a JSON object";
    return false;
  }
  auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer() || version->get<int64_t>() != kFormatVersion) {
    why = "missing or unsupported version";
    return false;
  }
  enum class Kind { Int, Float, String };
  const struct {
    const char* section;
    Kind kind;
  } sections[] = {{"int", Kind::Int}, {"float", Kind::Float}, {"string", Kind::String}};
  for (const auto& [section, kind] : sections) {
    auto it = doc.find(section);
    if (it == doc.end()) continue;
    if (!it->is_object()) {
      why = std::string("section \"") + section + "\" is not an object";
      return false;
    }
    for (auto item = it->begin(); item != it->end(); ++item) {
      const json& v = item.value();
      bool ok = false;
      if (kind == Kind::Int) {
        if (v.is_number_integer() && !v.is_number_unsigned()) {
          int64_t n = v.get<int64_t>();
          ok = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
          if (ok) ok = values.emplace(item.key(), static_cast<int>(n)).second;
        } else if (v.is_number_unsigned() && v.get<uint64_t>() <= std::numeric_limits<int>::max()) {
          ok = values.emplace(item.key(), static_cast<int>(v.get<uint64_t>())).second;
        }
      } else if (kind == Kind::Float) {
        float f = 0.f;
        ok = ReadFloat(v, f) && values.emplace(item.key(), f).second;
      } else {
        ok = v.is_string() && values.emplace(item.key(), v.get<std::string>()).second;
      }
      if (!ok) {
        why = std::string("bad value for key \"") + item.key() + "\" in section \"" + section + "\"";
        return false;
      }
    }
  }
  return true;
}

std::string TimestampNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool PathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

Prefs& Prefs::Main() {
  static Prefs main;
  return main;
}

void Prefs::ResetMainForTests() { Main() = Prefs{}; }

bool Prefs::OpenFile(const std::string& path) {
  values_.clear();
  path_ = path;
  dirty_ = false;
  lastSaveFailed_ = false;
  hasThrottledSave_ = false;

  std::string text;
  std::string why;
  ReadResult read = ReadWholeFile(path, text, why);
  if (read == ReadResult::Missing) return true;
  if (read == ReadResult::NotAFile) {
    // Not ours to rename or replace: play on without a file.
    Log::Error("Preferences path " + path + " is " + why + "; left alone, preferences are kept in memory only");
    path_.clear();
    return false;
  }
  if (read == ReadResult::TooLarge) {
    MoveAside("is larger than " + std::to_string(kMaxFileBytes >> 10) + " KB");
    return false;
  }
  if (read == ReadResult::Unreadable) {
    MoveAside("cannot be read (" + why + ")");
    return false;
  }
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    MoveAside("is not valid JSON");
    return false;
  }
  if (!ReadDocument(doc, values_, why)) {
    values_.clear();
    MoveAside("has the wrong shape: " + why);
    return false;
  }
  return true;
}

// Keeps the unreadable file for inspection and lets the next Save write a good one in its place.
void Prefs::MoveAside(const std::string& reason) {
  std::string aside = path_ + ".corrupt-" + TimestampNow();
  for (int n = 1; PathExists(aside); ++n)
    aside = path_ + ".corrupt-" + TimestampNow() + "-" + std::to_string(n);
  if (::rename(path_.c_str(), aside.c_str()) == 0) {
    Log::Error("Preferences file " + path_ + " " + reason + "; moved to " + aside + ", starting empty");
  } else {
    Log::Error("Preferences file " + path_ + " " + reason + "; could not move it aside (" +
               std::strerror(errno) + "), starting empty");
  }
  dirty_ = true;  // the next flush writes a good (empty) file in its place
}

void Prefs::OpenInMemory() {
  *this = Prefs{};
}

bool Prefs::HasKey(const std::string& key) const { return values_.count(key) != 0; }

int Prefs::GetInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

float Prefs::GetFloat(const std::string& key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : def;
}

void Prefs::Set(const std::string& key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(key, std::move(value));
  } else {
    // Floats compare by bits so that a NaN written twice, or -0 over +0, is handled exactly.
    const float* a = std::get_if<float>(&it->second);
    const float* b = std::get_if<float>(&value);
    bool same = a && b ? std::memcmp(a, b, sizeof(float)) == 0 : it->second == value;
    if (same) return;
    it->second = std::move(value);
  }
  dirty_ = true;
}

void Prefs::SetInt(const std::string& key, int value) { Set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Set(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) {
  if (value.size() > kMaxStringBytes) {
    Log::Error("Preference \"" + key + "\" not set: a string longer than " + std::to_string(kMaxStringBytes >> 10) +
               " KB");
    return;
  }
  Set(key, value);
}

void Prefs::DeleteKey(const std::string& key) {
  if (values_.erase(key) != 0) dirty_ = true;
}

void Prefs::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

namespace {
void (*g_afterSaveHook)() = nullptr;
}  // namespace

// Crash safety. The new contents go to "<path>.tmp" in the same folder, are fsynced, and only then
// renamed over the real file; rename within one file system atomically swaps the name from the old
// file to the new one. A kill before the rename leaves the old file (plus a stray temp that the next
// save truncates); a kill after it leaves the complete new file, because its data reached the disk
// before its name did. The final fsync of the folder makes the rename itself survive a power loss.
// Every failure returns before the rename, so a failed save never touches the previous file.
bool Prefs::Save() {
  if (IsInMemory()) {
    dirty_ = false;
    return true;
  }
  json doc = json::object();
  doc["version"] = kFormatVersion;
  json ints = json::object();
  json floats = json::object();
  json strings = json::object();
  for (const auto& [key, value] : values_) {
    if (const int* i = std::get_if<int>(&value)) ints[key] = *i;
    else if (const float* f = std::get_if<float>(&value)) floats[key] = WriteFloat(*f);
    else strings[key] = std::get<std::string>(value);
  }
  doc["int"] = std::move(ints);
  doc["float"] = std::move(floats);
  doc["string"] = std::move(strings);
  std::string text = doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n";

  const std::string folder = FolderOf(path_);
  const std::string temp = path_ + ".tmp";
  std::string failure;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    failure = "cannot create folder " + folder + " (" + ec.message() + ")";
  } else {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
      failure = "cannot create " + temp + " (" + std::strerror(errno) + ")";
    } else {
      bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
      if (!ok) failure = "cannot write " + temp + " (" + std::strerror(errno) + ")";
      if (::close(fd) != 0 && ok) {
        ok = false;
        failure = "cannot write " + temp + " (" + std::strerror(errno) + ")";
      }
      if (ok && ::rename(temp.c_str(), path_.c_str()) != 0) {
        ok = false;
        failure = "cannot replace " + path_ + " (" + std::strerror(errno) + ")";
      }
      if (!ok) ::unlink(temp.c_str());
    }
  }
  if (!failure.empty()) {
    if (!lastSaveFailed_) Log::Error("Preferences not saved: " + failure);
    lastSaveFailed_ = true;
    return false;
  }
  // Best effort: some file systems cannot sync a folder; the file itself is already complete.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  dirty_ = false;
  lastSaveFailed_ = false;
  if (g_afterSaveHook) g_afterSaveHook();
  return true;
}

void Prefs::SetAfterSaveHook(void (*hook)()) { g_afterSaveHook = hook; }

void Prefs::FlushThrottled(double nowSeconds) {
  if (!dirty_) return;
  if (hasThrottledSave_ && nowSeconds - lastThrottledSave_ < kThrottleSeconds) return;
  hasThrottledSave_ = true;
  lastThrottledSave_ = nowSeconds;
  Save();
}

void Prefs::FlushNow() {
  if (dirty_) Save();
}

std::string LegacyPrefsPath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return std::string(data) + "/restaurant/prefs.json";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/restaurant/prefs.json";
  return "prefs.json";
}

}  // namespace eng
