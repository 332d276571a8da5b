// InputScript: reading the script file and feeding its events frame by frame.
#include "platform/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/DataError.h"
#include "platform/DataFile.h"
#include "platform/Json.h"
#include "platform/input/Input.h"

namespace eng {
namespace {

// Turns JSON text into a flat list of single input events and replays them into Input. Read checks
// each entry through a Reader, which throws a DataError at the first bad value, so a caller never
// receives a half-read script. Taps, drags and holds are expanded into separate downs, moves and
// ups; the list is then sorted by frame, and finger lifts without a position get one. Feed finds
// one frame in the sorted list, resolves fractions against the given screen size and calls Input's
// feeds. It changes nothing in the script, so the same script can be replayed.
struct Reader {
  const std::string& file;
  // Never returns, so the code after a failed check can use the value as valid. `path` is the JSON
  // path of the offending value, empty for the root.
  [[noreturn]] void Fail(const std::string& path, const std::string& what) const { throw DataError(file, path, what); }

  // Both bounds are inclusive. Callers rely on the range when they narrow the result to int or add
  // frame counts to it.
  long long Int(const Json& j, const std::string& path, long long lo, long long hi) const {
    if (!j.is_number_integer()) Fail(path, "expected an integer");
    const long long v = j.get<long long>();
    if (v < lo || v > hi) Fail(path, "expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
  }
  glm::vec2 Vec2(const Json& j, const std::string& path) const {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
      Fail(path, "expected an array of 2 numbers");
    return {Number(j[0], path + "/0"), Number(j[1], path + "/1")};
  }
  // Positions, fractions and notches: modest finite numbers.
  float Number(const Json& j, const std::string& path) const {
    // A non-number becomes NaN, and NaN fails every comparison. The negated test below therefore
    // rejects non-numbers, NaN and infinities as well as large values; writing it as `> 1e6` would
    // let NaN through.
    const double d = j.is_number() ? j.get<double>() : NAN;
    if (!(std::abs(d) <= 1e6)) Fail(path, "expected a number from -1000000 to 1000000");
    return static_cast<float>(d);
  }
  std::string String(const Json& j, const std::string& path) const {
    if (!j.is_string()) Fail(path, "expected a string");
    return j.get<std::string>();
  }
  // The allowed keys depend on the event type, so "frames" is accepted on a drag but refused on a
  // tap. A newly supported key must be added to the list of its type, or it fails here before it
  // is read.
  void OnlyKeys(const Json& e, const std::string& path, std::initializer_list<const char*> allowed) const {
    for (auto it = e.begin(); it != e.end(); ++it) {
      bool ok = false;
      for (const char* a : allowed) ok = ok || it.key() == a;
      if (!ok) Fail(path + "/" + it.key(), "unknown key \"" + it.key() + "\" for this event type");
    }
  }
  // A position from `pixelKey` or `fracKey`; false when neither is there.
  bool Position(const Json& e, const std::string& path, const char* pixelKey, const char* fracKey, glm::vec2& pos,
                bool& fraction) const {
    // Giving both keys is an error. Giving neither leaves `pos` untouched and returns false, so
    // the caller decides whether a position is required.
    const bool px = e.contains(pixelKey), fr = e.contains(fracKey);
    if (px && fr) Fail(path + "/" + fracKey, std::string("give either \"") + pixelKey + "\" or \"" + fracKey + "\"");
    if (px) pos = Vec2(e[pixelKey], path + "/" + pixelKey);
    if (fr) pos = Vec2(e[fracKey], path + "/" + fracKey);
    fraction = fr;
    return px || fr;
  }
};

}  // namespace

// The path serves twice: to read the text, and as the file name that errors carry.
InputScript InputScript::LoadFile(const std::string& path) { return LoadText(ReadTextFile(path), path); }

InputScript InputScript::LoadText(const std::string& text, const std::string& file) {
  const Json root = ParseJsonText(text, file);
  return ReadingFile(file, [&] { return Read(root, file); });
}

InputScript InputScript::Read(const Json& root, const std::string& file) {
  const Reader r{file};
  if (!root.is_object()) r.Fail("", "expected an object with \"events\"");
  // Runs before the check for "events", so a misspelled {"event": []} is reported as an unknown
  // key and not as a missing list.
  for (auto it = root.begin(); it != root.end(); ++it)
    if (it.key() != "events") r.Fail("/" + it.key(), "unknown key \"" + it.key() + "\"");
  if (!root.contains("events") || !root["events"].is_array()) r.Fail("/events", "expected an array of events");

  InputScript script;
  const Json& list = root["events"];
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string path = "/events/" + std::to_string(i);
    const Json& e = list[i];
    if (!e.is_object()) r.Fail(path, "expected an event object");
    if (!e.contains("frame")) r.Fail(path + "/frame", "missing the frame number");
    if (!e.contains("type")) r.Fail(path + "/type", "missing the event type");
    // The upper bound also keeps the later sums small: a start frame plus a drag or hold length
    // stays far from overflow.
    const long long frame = r.Int(e["frame"], path + "/frame", 0, kMaxFrame);
    const std::string type = r.String(e["type"], path + "/type");

    // Two is the most that any type except a drag expands to (a down and an up). A drag makes its
    // own check once its length is known.
    if (script.events_.size() + 2 > kMaxEvents)
      r.Fail(path, "the script expands to more than " + std::to_string(kMaxEvents) + " events");
    Event ev;
    ev.frame = frame;
    // Keys left out keep the Event defaults: button 0 and finger -1, the mouse. When both are
    // given the finger wins, because Feed ignores the button of a finger event.
    auto pointerCommon = [&](Event& p) {
      if (e.contains("button")) p.button = static_cast<int>(r.Int(e["button"], path + "/button", 0, 2));
      if (e.contains("finger")) p.finger = static_cast<int>(r.Int(e["finger"], path + "/finger", 0, 9));
    };
    auto needPos = [&](Event& p) {
      if (!r.Position(e, path, "pos", "frac", p.pos, p.fraction)) r.Fail(path + "/pos", "this event needs \"pos\" or \"frac\"");
      p.hasPos = true;
    };

    if (type == "pointerDown" || type == "pointerMove" || type == "pointerUp" || type == "tap") {
      r.OnlyKeys(e, path, {"frame", "type", "pos", "frac", "button", "finger"});
      pointerCommon(ev);
      if (type == "pointerUp") {
        // hasPos may stay false here. A finger gets its position after the sort; the mouse simply
        // comes up where it is.
        ev.hasPos = r.Position(e, path, "pos", "frac", ev.pos, ev.fraction);
        ev.kind = Kind::PointerUp;
        script.events_.push_back(ev);
      } else {
        needPos(ev);
        ev.kind = type == "pointerMove" ? Kind::PointerMove : Kind::PointerDown;
        script.events_.push_back(ev);
        if (type == "tap") {
          // The same Event is pushed again, so the release keeps the position, button and finger
          // of the press.
          ev.kind = Kind::PointerUp;
          ev.frame = frame + 1;
          script.events_.push_back(ev);
        }
      }
    } else if (type == "drag") {
      r.OnlyKeys(e, path, {"frame", "type", "pos", "frac", "to", "toFrac", "frames", "button", "finger"});
      pointerCommon(ev);
      needPos(ev);
      // Copied after needPos, so the release inherits hasPos, button and finger; only its position
      // and units are replaced below.
      Event end = ev;
      if (!r.Position(e, path, "to", "toFrac", end.pos, end.fraction)) r.Fail(path + "/to", "a drag needs \"to\" or \"toFrac\"");
      // The moves are interpolated now, while the screen size is known only in Feed, so pixels and
      // fractions cannot be blended.
      if (end.fraction != ev.fraction) r.Fail(path, "give the start and the end of a drag in the same units");
      const long long n = e.contains("frames") ? r.Int(e["frames"], path + "/frames", 1, 100000) : 10;
      if (frame + n + 1 > kMaxFrame) r.Fail(path + "/frames", "the drag ends after frame " + std::to_string(kMaxFrame));
      // One down, n moves and one up. Checked before anything is pushed, so an oversized drag does
      // not grow the list first.
      if (script.events_.size() + static_cast<size_t>(n) + 2 > kMaxEvents)
        r.Fail(path, "the script expands to more than " + std::to_string(kMaxEvents) + " events");
      ev.kind = Kind::PointerDown;
      script.events_.push_back(ev);
      // Starts at 1 because the press already covers the start point. With n = 4 and x from 0 to
      // 100, the moves are at 25, 50, 75 and 100 in frames +1 to +4, and the release follows in
      // frame +5.
      for (long long k = 1; k <= n; ++k) {
        Event m = ev;
        m.kind = Kind::PointerMove;
        m.frame = frame + k;
        m.pos = ev.pos + (end.pos - ev.pos) * (static_cast<float>(k) / static_cast<float>(n));
        script.events_.push_back(m);
      }
      end.kind = Kind::PointerUp;
      end.frame = frame + n + 1;
      script.events_.push_back(end);
    } else if (type == "keyDown" || type == "keyUp" || type == "keyHold") {
      if (type == "keyHold")
        r.OnlyKeys(e, path, {"frame", "type", "key", "frames"});
      else
        r.OnlyKeys(e, path, {"frame", "type", "key"});
      if (!e.contains("key")) r.Fail(path + "/key", "missing the key name");
      const std::string name = r.String(e["key"], path + "/key");
      if (!KeyFromName(name, ev.key)) r.Fail(path + "/key", "unknown key \"" + name + "\"");
      ev.kind = type == "keyUp" ? Kind::KeyUp : Kind::KeyDown;
      script.events_.push_back(ev);
      if (type == "keyHold") {
        ev.kind = Kind::KeyUp;
        // A hold at frame 80 with 60 frames comes up in frame 140. The length alone may reach
        // kMaxFrame, so the sum is checked next.
        ev.frame = frame + (e.contains("frames") ? r.Int(e["frames"], path + "/frames", 1, kMaxFrame) : 1);
        if (ev.frame > kMaxFrame) r.Fail(path + "/frames", "the key comes up after frame " + std::to_string(kMaxFrame));
        script.events_.push_back(ev);
      }
    } else if (type == "wheel") {
      r.OnlyKeys(e, path, {"frame", "type", "notches"});
      if (!e.contains("notches")) r.Fail(path + "/notches", "missing the wheel notches");
      const Json& n = e["notches"];
      // A plain number is vertical: -1 becomes (0, -1), one notch toward the user.
      ev.wheel = n.is_number() ? glm::vec2(0.f, r.Number(n, path + "/notches")) : r.Vec2(n, path + "/notches");
      ev.kind = Kind::Wheel;
      script.events_.push_back(ev);
    } else {
      r.Fail(path + "/type",
             "expected one of \"pointerDown\" \"pointerMove\" \"pointerUp\" \"tap\" \"drag\" \"keyDown\" \"keyUp\" "
             "\"keyHold\" \"wheel\", got \"" + type + "\"");
    }
  }
  // Expanded events can lie later than entries that follow them in the file. The sort must be
  // stable to keep file order within a frame, and Feed's binary search and lastFrame() depend on
  // the result.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });

  // A finger that comes up without a position comes up where it last was.
  for (size_t i = 0; i < script.events_.size(); ++i) {
    Event& ev = script.events_[i];
    if (ev.finger < 0 || ev.kind != Kind::PointerUp || ev.hasPos) continue;
    // Walks backward from i - 1 to 0. It needs the sorted order, so that the nearest match is the
    // latest in time; earlier lifts were already filled in by this loop and count as well.
    for (size_t k = i; k-- > 0;) {
      const Event& prev = script.events_[k];
      if (prev.finger == ev.finger && prev.hasPos) {
        ev.pos = prev.pos;
        ev.fraction = prev.fraction;
        ev.hasPos = true;
        break;
      }
    }
    if (!ev.hasPos) r.Fail("/events", "finger " + std::to_string(ev.finger) + " comes up before it went down");
  }
  return script;
}

void InputScript::Feed(long long frame, const glm::vec2& screen) const {
  // Finds the first event of this frame or later. No cursor is kept between calls, so frames can
  // be skipped or repeated; a frame without events feeds nothing.
  auto it = std::lower_bound(events_.begin(), events_.end(), frame,
                             [](const Event& e, long long f) { return e.frame < f; });
  for (; it != events_.end() && it->frame == frame; ++it) {
    const Event& e = *it;
    // Scaled per component: (0.5, 0.12) on a 540 by 960 screen gives (270, 115.2).
    const glm::vec2 p = e.fraction ? e.pos * screen : e.pos;
    switch (e.kind) {
      case Kind::PointerDown:
      case Kind::PointerMove:
      case Kind::PointerUp:
        if (e.finger >= 0) {
          const TouchPhase phase = e.kind == Kind::PointerDown   ? TouchPhase::Began
                                   : e.kind == Kind::PointerMove ? TouchPhase::Moved
                                                                 : TouchPhase::Ended;
          Input::FeedFinger(e.finger, phase, p.x, p.y);
        } else {
          // The move goes first, so the button changes at the event's own position and not at the
          // previous one.
          if (e.hasPos) Input::FeedMouseMove(p.x, p.y);
          if (e.kind != Kind::PointerMove) Input::FeedMouseButton(e.button, e.kind == Kind::PointerDown);
        }
        break;
      case Kind::KeyDown: Input::FeedKey(e.key, true); break;
      case Kind::KeyUp: Input::FeedKey(e.key, false); break;
      case Kind::Wheel: Input::FeedWheel(e.wheel.x, e.wheel.y); break;
    }
  }
}

}  // namespace eng
