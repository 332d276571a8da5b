// The design-event sink: the in-memory record of this run and appends to the JSON-lines file.
#include "platform/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/Json.h"
#include "platform/Log.h"

namespace eng {
namespace {

// Collects design events in memory and writes them to a file in batches. DesignEvent appends a
// record, and Flush turns the records from firstUnwritten onward into lines of text that
// AppendToFile adds to the file. Records stay in the list after a flush, so it grows for the whole
// run and only the index moves. All of this lives in one state object without a lock, so calls
// must not overlap between threads.
struct AnalyticsState {
  std::string path;  // empty while disabled
  std::vector<DesignEventRecord> events;
  // Index of the first event that no flush has handled yet, never above events.size(). With 5
  // events and a value of 3, the next flush takes events 3 and 4.
  size_t firstUnwritten = 0;
  bool lastFlushFailed = false;
};

AnalyticsState& State() {
  // Built on first use, so it is ready even for a call made during static initialisation.
  static AnalyticsState state;
  return state;
}

int64_t UnixSecondsNow() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Appends text with a single write so that concurrent readers never see half of a flush's lines
// interleaved with another writer's; a kill mid-write can at worst cut the last line short.
bool AppendToFile(const std::string& path, const std::string& text, std::string& why) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A bare file name has an empty parent, and there is then no folder to create.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < text.size()) {
    // A write may accept only part of the text, so the loop continues from the bytes already
    // taken.
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The error text is taken before close, which may overwrite errno.
      why = std::strerror(errno);
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  return true;
}

}  // namespace

void Analytics::Open(const std::string& path) {
  State().path = path;
  // Clearing the flag lets the first failure on the new path be logged.
  State().lastFlushFailed = false;
}

void Analytics::OpenDisabled() { State().path.clear(); }

void Analytics::DesignEvent(const std::string& name, float value) {
  State().events.push_back({UnixSecondsNow(), name, value});
}

bool Analytics::Flush() {
  AnalyticsState& s = State();
  if (s.firstUnwritten == s.events.size()) return true;
  if (s.path.empty()) {
    // Events flushed while disabled count as handled, so a later Open does not write them.
    s.firstUnwritten = s.events.size();
    return true;
  }
  std::string text;
  for (size_t i = s.firstUnwritten; i < s.events.size(); ++i) {
    const DesignEventRecord& e = s.events[i];
    nlohmann::json line = {{"t", e.unixSeconds}, {"event", e.name}, {"value", e.value}};
    // With replace, invalid UTF-8 in a name becomes a replacement character instead of throwing.
    // Indent -1 keeps the object on one line, and line breaks inside names are escaped.
    text += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
  }
  // The index moves before the write, so a failed batch is not tried again and lines that did
  // reach the file are not repeated.
  s.firstUnwritten = s.events.size();
  std::string why;
  if (!AppendToFile(s.path, text, why)) {
    if (!s.lastFlushFailed) Log::Error("Design events not written to " + s.path + " (" + why + ")");
    s.lastFlushFailed = true;
    return false;
  }
  s.lastFlushFailed = false;
  return true;
}

// This is the live list: a later DesignEvent may reallocate it, so element references must not be
// kept across one.
const std::vector<DesignEventRecord>& Analytics::Recent() { return State().events; }

void Analytics::ResetForTests() { State() = AnalyticsState{}; }

std::string AnalyticsPathBeside(const std::string& prefsPath) {
  // "save/prefs.json" gives "save/analytics.jsonl"; a bare "prefs.json" gives just
  // "analytics.jsonl".
  std::filesystem::path folder = std::filesystem::path(prefsPath).parent_path();
  return (folder / "analytics.jsonl").string();
}

}  // namespace eng
