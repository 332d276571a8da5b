// A keyframed clip: tracks of position, rotation, scale, colour, alpha and active flag, and events.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Registry.h"

namespace eng {

class GameObject;

// What a track animates on its target object.
enum class ClipProperty {
  Position,  // local position [x, y, z] (a UI element: its anchored position [x, y])
  Rotation,  // local euler angles in degrees [x, y, z], interpolated per angle
  Scale,     // local scale [x, y, z] (a single number means uniform)
  Color,     // colour of the MeshRenderer, else the Image, else the TextLabel
  Alpha,     // opacity of the CanvasGroup, else of the Image, TextLabel or MeshRenderer colour
  Active,    // the object's own active flag (true / false); never interpolated
};

enum class ClipInterpolation {
  Linear,
  Smooth,  // eases in and out of every key (zero speed at keys)
  Step,    // holds each key until the next
};

// A key's value: a number, a boolean, 2 to 4 numbers or "#RRGGBB(AA)".
struct ClipValue {
  glm::vec4 v{0.f};
  int components = 0;  // how many numbers were authored (a colour counts 4)
};
template <>
struct HasOwnCodec<ClipValue> : std::true_type {};
template <>
struct Codec<ClipValue> {
  static std::string Expected() { return "a number, a boolean, 2 to 4 numbers, or a \"#RRGGBB\" colour"; }
  static void Read(const Json& j, ClipValue& out, LoadContext& ctx, const std::string& path);
  static void Remap(ClipValue&, const RemapTable&) {}
};

struct ClipKey {
  float time = 0.f;  // seconds from the clip's start
  ClipValue value;

  static void Describe(TypeBuilder<ClipKey>& t) { t.Field("time", &ClipKey::time).Field("value", &ClipKey::value); }
};

struct ClipTrack {
  // Slash-separated path from the animated object to the target ("" = the object itself).
  std::string path;
  ClipProperty property = ClipProperty::Position;
  ClipInterpolation interpolation = ClipInterpolation::Linear;
  std::vector<ClipKey> keys;  // sorted by time once the clip is prepared

  // The value at `seconds`; the first and last keys hold outside the keyed span.
  glm::vec4 Sample(float seconds) const;

  static void Describe(TypeBuilder<ClipTrack>& t) {
    t.Field("path", &ClipTrack::path)
        .Field("property", &ClipTrack::property)
        .Field("interpolation", &ClipTrack::interpolation)
        .Field("keys", &ClipTrack::keys);
  }
};

// At `time`, calls the operation `function` ("Type.Operation", as in authored events) on the
// first component of that type on the animated object ("GameObject.SetActive" on the object
// itself). Operations taking a number get floatParameter, integers, enumerations and booleans
// intParameter (a boolean is intParameter != 0), strings stringParameter.
struct ClipEvent {
  float time = 0.f;
  std::string function;
  float floatParameter = 0.f;
  int intParameter = 0;
  std::string stringParameter;

  // Calls the operation on `target`; logs a warning when the type, the operation or a
  // component of that type is missing.
  void Fire(GameObject& target) const;

  static void Describe(TypeBuilder<ClipEvent>& t) {
    t.Field("time", &ClipEvent::time)
        .Field("function", &ClipEvent::function)
        .Field("floatParameter", &ClipEvent::floatParameter)
        .Field("intParameter", &ClipEvent::intParameter)
        .Field("stringParameter", &ClipEvent::stringParameter);
  }
};

struct AnimationClip {
  std::string name;
  bool loop = false;
  std::vector<ClipTrack> tracks;
  std::vector<ClipEvent> events;

  // Sorts keys and events by time and caches the length. Owners call it once after
  // loading; clips are read-only afterwards.
  void Prepare();
  // Seconds: the time of the last key or event (0 for an empty clip).
  float Length() const { return prepared_ ? length_ : ComputeLength(); }
  // Fires, in time order, the events with from < time <= to (from < 0 includes time 0).
  void FireEvents(float from, float to, GameObject& target) const;

  static void Describe(TypeBuilder<AnimationClip>& t) {
    t.Field("name", &AnimationClip::name)
        .Field("loop", &AnimationClip::loop)
        .Field("tracks", &AnimationClip::tracks)
        .Field("events", &AnimationClip::events);
  }

 private:
  float ComputeLength() const;
  float length_ = 0.f;
  bool prepared_ = false;
};

}  // namespace eng
