// The readers of the plain field kinds (booleans, numbers, strings, vectors, rotations) and
// the JSON questions that the templated readers ask out of line.
#include "platform/Codec.h"

#include "platform/Json.h"

namespace eng {

namespace detail {

// Turns JSON values into plain field values and reports a mismatch with the path of the offending
// field. The public readers check the kind of value first, so a wrong type gets a message naming
// what was found, and then convert it. Vectors and Euler angles share ReadFloats, which adds the
// element index to the path. The readers count on ctx.Fail not returning: the code after a failed
// check has no fallback of its own.
bool JsonIsNull(const Json& j) { return j.is_null(); }
bool JsonIsNumber(const Json& j) { return j.is_number(); }
bool JsonIsArray(const Json& j) { return j.is_array(); }
// The pointer refers to the text inside j, so it is good only while j lives unchanged.
const std::string* JsonString(const Json& j) { return j.is_string() ? j.get_ptr<const std::string*>() : nullptr; }
size_t JsonSize(const Json& j) { return j.is_array() ? j.size() : 0; }
// The index is not checked here; it must be below JsonSize(j).
const Json& JsonElement(const Json& j, size_t i) { return j[i]; }
std::string JsonDump(const Json& j) { return j.dump(); }

// hi is unsigned so that the upper limit of the widest unsigned type fits too. An int8_t field
// passes -128 and 127, so 200 fails with both limits in the message.
long long ReadInteger(const Json& j, long long lo, unsigned long long hi, LoadContext& ctx, const std::string& path) {
  if (!j.is_number()) ctx.Fail(path, "expected an integer, got " + JsonKindName(j));
  long long v = 0;
  if (!JsonToInteger(j, lo, hi, v))
    ctx.Fail(path, "expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " + j.dump());
  return v;
}

float ReadFloat(const Json& j, LoadContext& ctx, const std::string& path) {
  if (!j.is_number()) ctx.Fail(path, "expected a number, got " + JsonKindName(j));
  float v = 0.f;
  // A valid JSON number can still be too large: 1e39 passes the kind check but exceeds the float
  // maximum of about 3.4e38.
  if (!JsonToFloat(j, v)) ctx.Fail(path, "expected a finite number within float range, got " + j.dump());
  return v;
}

double ReadDouble(const Json& j, LoadContext& ctx, const std::string& path) {
  if (!j.is_number()) ctx.Fail(path, "expected a number, got " + JsonKindName(j));
  return j.get<double>();  // the parser accepts finite numbers only
}

// The count must match exactly; a shorter array is an error, not padded. A bad second element of
// "pos" is reported at "pos/1".
void ReadFloats(const Json& j, float* out, int n, LoadContext& ctx, const std::string& path, const char* expected) {
  if (!j.is_array() || j.size() != static_cast<size_t>(n))
    ctx.Fail(path, std::string("expected ") + expected + ", got " + JsonKindName(j));
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) ctx.Fail(path + "/" + std::to_string(i), "expected a number, got " + JsonKindName(j[i]));
    if (!JsonToFloat(j[i], out[i]))
      ctx.Fail(path + "/" + std::to_string(i), "expected a finite number within float range, got " + j[i].dump());
  }
}

}  // namespace detail

void Codec<bool>::Read(const Json& j, bool& out, LoadContext& ctx, const std::string& path) {
  // The numbers 0 and 1 are not taken as booleans.
  if (!j.is_boolean()) ctx.Fail(path, "expected " + Expected() + ", got " + JsonKindName(j));
  out = j.get<bool>();
}

void Codec<std::string>::Read(const Json& j, std::string& out, LoadContext& ctx, const std::string& path) {
  if (!j.is_string()) ctx.Fail(path, "expected " + Expected() + ", got " + JsonKindName(j));
  out = j.get<std::string>();
}

void Codec<glm::vec2>::Read(const Json& j, glm::vec2& out, LoadContext& ctx, const std::string& path) {
  // Passing the address of x relies on the vector's components lying next to each other in memory;
  // the other vector readers do the same.
  detail::ReadFloats(j, &out.x, 2, ctx, path, "an array of 2 numbers");
}

void Codec<glm::vec3>::Read(const Json& j, glm::vec3& out, LoadContext& ctx, const std::string& path) {
  detail::ReadFloats(j, &out.x, 3, ctx, path, "an array of 3 numbers");
}

void Codec<glm::vec4>::Read(const Json& j, glm::vec4& out, LoadContext& ctx, const std::string& path) {
  if (j.is_string()) {
    if (!detail::ParseHexColor(j.get<std::string>(), out)) ctx.Fail(path, "expected " + Expected());
    return;
  }
  detail::ReadFloats(j, &out.x, 4, ctx, path, "an array of 4 numbers or a \"#RRGGBB\" colour");
}

void Codec<glm::quat>::Read(const Json& j, glm::quat& out, LoadContext& ctx, const std::string& path) {
  if (j.is_object()) {
    glm::vec4 v(0, 0, 0, 1);
    const char* keys[] = {"x", "y", "z", "w"};
    for (int i = 0; i < 4; ++i) {
      // The key is tested first because operator[] on a const JSON object must not be given a
      // missing key.
      if (!j.contains(keys[i]) || !j[keys[i]].is_number() || !detail::JsonToFloat(j[keys[i]], v[i]))
        ctx.Fail(path, "expected a quaternion with finite x, y, z, w");
    }
    // The glm constructor takes w first, whereas v holds it last.
    const glm::quat q(v.w, v.x, v.y, v.z);
    const float len = glm::length(q);
    // Finite components can still overflow the length to infinity, and a length near zero would
    // ruin the division below.
    if (!std::isfinite(len) || len < 1e-6f) ctx.Fail(path, "expected a quaternion of finite, non-zero length");
    // Stored at unit length: x, y, z of 0 with w of 2 becomes w of 1, the identity.
    out = q / len;
    return;
  }
  glm::vec3 e;
  detail::ReadFloats(j, &e.x, 3, ctx, path, "euler angles [x, y, z] in degrees");
  // The limits themselves are accepted. Near a million degrees neighbouring floats are already
  // 0.0625 degrees apart, so larger angles would only get coarser.
  for (int i = 0; i < 3; ++i)
    if (std::abs(e[i]) > 1e6f)
      ctx.Fail(path + "/" + std::to_string(i), "expected an angle from -1000000 to 1000000 degrees");
  out = QuatFromEuler(e);
}

}  // namespace eng
