// How each kind of authored field is read from JSON, copied into a template instance,
// and remapped when it points inside a copied template.
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/AuthoredEvent.h"
#include "platform/Component.h"
#include "platform/DataAsset.h"
#include "platform/GameObject.h"
#include "platform/LoadContext.h"
#include "platform/Transform.h"
#include "platform/TypeInfo.h"

namespace eng {

const TypeInfo* FindTypeInfo(std::type_index type);
const TypeInfo* FindTypeInfo(const std::string& name);
std::string JsonKindName(const Json& j);

// Names for the values of an enumeration used in data files. Specialise Values() for
// each enumeration that appears in an authored field; data may give a name or a number.
template <class E>
struct EnumInfo {
  static const std::vector<std::pair<std::string, E>>& Values();
};

template <class T, class Enable = void>
struct Codec;

// Class types with a codec of their own; every other class type is read as a record.
template <class T>
struct HasOwnCodec : std::false_type {};
template <class T>
struct HasOwnCodec<Ref<T>> : std::true_type {};
template <class T>
struct HasOwnCodec<std::vector<T>> : std::true_type {};
template <class T>
struct HasOwnCodec<std::shared_ptr<T>> : std::true_type {};
template <class... A>
struct HasOwnCodec<AuthoredEvent<A...>> : std::true_type {};

template <>
struct Codec<bool> {
  static std::string Expected() { return "a boolean"; }
  static void Read(const Json& j, bool& out, LoadContext& ctx, const std::string& path) {
    if (!j.is_boolean()) ctx.Fail(path, "expected " + Expected() + ", got " + JsonKindName(j));
    out = j.get<bool>();
  }
  static void Remap(bool&, const RemapTable&) {}
};

namespace detail {
// A JSON number as an integer of the range [lo, hi]: integers and whole floats inside it;
// false for anything else (fractions, values outside it, non-numbers).
bool JsonToInteger(const Json& j, long long lo, unsigned long long hi, long long& out);
// A JSON number as a finite float; false when it is not a number or lies outside float range.
bool JsonToFloat(const Json& j, float& out);
// The integers and floats that make the numbers of a range message ("-5", "1.5").
std::string NumberText(double v);
}  // namespace detail

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::string Expected() { return "an integer"; }
  static void Read(const Json& j, T& out, LoadContext& ctx, const std::string& path) {
    if (!j.is_number()) ctx.Fail(path, "expected " + Expected() + ", got " + JsonKindName(j));
    long long v = 0;
    if (!detail::JsonToInteger(j, static_cast<long long>(std::numeric_limits<T>::min()),
                               static_cast<unsigned long long>(std::numeric_limits<T>::max()), v))
      ctx.Fail(path, "expected an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                         std::to_string(std::numeric_limits<T>::max()) + ", got " + j.dump());
    out = static_cast<T>(v);
  }
  static void Remap(T&, const RemapTable&) {}
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static std::string Expected() { return "a number"; }
  static void Read(const Json& j, T& out, LoadContext& ctx, const std::string& path) {
    if (!j.is_number()) ctx.Fail(path, "expected " + Expected() + ", got " + JsonKindName(j));
    if constexpr (std::is_same_v<T, float>) {
      if (!detail::JsonToFloat(j, out)) ctx.Fail(path, "expected a finite number within float range, got " + j.dump());
    } else {
      out = static_cast<T>(j.get<double>());  // the parser accepts finite numbers only
    }
  }
  static void Remap(T&, const RemapTable&) {}
};

template <>
struct Codec<std::string> {
  static std::string Expected() { return "a string"; }
  static void Read(const Json& j, std::string& out, LoadContext& ctx, const std::string& path) {
    if (!j.is_string()) ctx.Fail(path, "expected " + Expected() + ", got " + JsonKindName(j));
    out = j.get<std::string>();
  }
  static void Remap(std::string&, const RemapTable&) {}
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string Expected() {
    std::string s = "one of";
    for (const auto& [name, value] : EnumInfo<E>::Values()) s += " \"" + name + "\"";
    return s;
  }
  static void Read(const Json& j, E& out, LoadContext& ctx, const std::string& path) {
    if (j.is_string()) {
      for (const auto& [name, value] : EnumInfo<E>::Values())
        if (name == j.get<std::string>()) {
          out = value;
          return;
        }
      ctx.Fail(path, "expected " + Expected() + ", got \"" + j.get<std::string>() + "\"");
    }
    if (j.is_number()) {
      // A number must be the value of one of the names.
      long long v = 0;
      if (detail::JsonToInteger(j, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), v))
        for (const auto& [name, value] : EnumInfo<E>::Values())
          if (static_cast<long long>(value) == v) {
            out = value;
            return;
          }
      ctx.Fail(path, "expected " + Expected() + " or the number of one of them, got " + j.dump());
    }
    ctx.Fail(path, "expected " + Expected() + ", got " + JsonKindName(j));
  }
  static void Remap(E&, const RemapTable&) {}
};

namespace detail {
template <int N>
void ReadFloats(const Json& j, float* out, LoadContext& ctx, const std::string& path, const char* expected) {
  if (!j.is_array() || j.size() != N) ctx.Fail(path, std::string("expected ") + expected + ", got " + JsonKindName(j));
  for (int i = 0; i < N; ++i) {
    if (!j[i].is_number()) ctx.Fail(path + "/" + std::to_string(i), "expected a number, got " + JsonKindName(j[i]));
    if (!JsonToFloat(j[i], out[i]))
      ctx.Fail(path + "/" + std::to_string(i), "expected a finite number within float range, got " + j[i].dump());
  }
}
bool ParseHexColor(const std::string& s, glm::vec4& out);
}  // namespace detail

template <>
struct Codec<glm::vec2> {
  static std::string Expected() { return "an array of 2 numbers"; }
  static void Read(const Json& j, glm::vec2& out, LoadContext& ctx, const std::string& path) {
    detail::ReadFloats<2>(j, &out.x, ctx, path, "an array of 2 numbers");
  }
  static void Remap(glm::vec2&, const RemapTable&) {}
};
template <>
struct Codec<glm::vec3> {
  static std::string Expected() { return "an array of 3 numbers"; }
  static void Read(const Json& j, glm::vec3& out, LoadContext& ctx, const std::string& path) {
    detail::ReadFloats<3>(j, &out.x, ctx, path, "an array of 3 numbers");
  }
  static void Remap(glm::vec3&, const RemapTable&) {}
};
// Four numbers, or a colour as "#RRGGBB" / "#RRGGBBAA".
template <>
struct Codec<glm::vec4> {
  static std::string Expected() { return "an array of 4 numbers or a \"#RRGGBB\" colour"; }
  static void Read(const Json& j, glm::vec4& out, LoadContext& ctx, const std::string& path) {
    if (j.is_string()) {
      if (!detail::ParseHexColor(j.get<std::string>(), out)) ctx.Fail(path, "expected " + Expected());
      return;
    }
    detail::ReadFloats<4>(j, &out.x, ctx, path, "an array of 4 numbers or a \"#RRGGBB\" colour");
  }
  static void Remap(glm::vec4&, const RemapTable&) {}
};
// Euler angles in degrees [x, y, z], or a quaternion {"x":..,"y":..,"z":..,"w":..}.
template <>
struct Codec<glm::quat> {
  static std::string Expected() { return "euler angles [x, y, z] in degrees"; }
  static void Read(const Json& j, glm::quat& out, LoadContext& ctx, const std::string& path) {
    if (j.is_object()) {
      glm::vec4 v(0, 0, 0, 1);
      const char* keys[] = {"x", "y", "z", "w"};
      for (int i = 0; i < 4; ++i) {
        if (!j.contains(keys[i]) || !j[keys[i]].is_number() || !detail::JsonToFloat(j[keys[i]], v[i]))
          ctx.Fail(path, "expected a quaternion with finite x, y, z, w");
      }
      const glm::quat q(v.w, v.x, v.y, v.z);
      const float len = glm::length(q);
      if (!std::isfinite(len) || len < 1e-6f) ctx.Fail(path, "expected a quaternion of finite, non-zero length");
      out = q / len;
      return;
    }
    glm::vec3 e;
    detail::ReadFloats<3>(j, &e.x, ctx, path, "euler angles [x, y, z] in degrees");
    for (int i = 0; i < 3; ++i)
      if (std::abs(e[i]) > 1e6f) ctx.Fail(path + "/" + std::to_string(i), "expected an angle from -1000000 to 1000000 degrees");
    out = QuatFromEuler(e);
  }
  static void Remap(glm::quat&, const RemapTable&) {}
};

template <class T>
struct Codec<std::vector<T>> {
  static std::string Expected() { return "an array"; }
  static void Read(const Json& j, std::vector<T>& out, LoadContext& ctx, const std::string& path) {
    if (!j.is_array()) ctx.Fail(path, "expected an array, got " + JsonKindName(j));
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) Codec<T>::Read(j[i], out[i], ctx, path + "/" + std::to_string(i));
  }
  static void Remap(std::vector<T>& v, const RemapTable& table) {
    for (T& e : v) Codec<T>::Remap(e, table);
  }
};

namespace detail {
// Resolves a reference string to an Object of the C++ type T.
template <class T>
Object* ResolveRef(const std::string& ref, LoadContext& ctx, const std::string& path) {
  if constexpr (std::is_base_of_v<DataAsset, T>) {
    DataAsset* a = AssetLibrary::Find(ref);
    if (!a) ctx.Fail(path, "no data asset named \"" + ref + "\"");
    if (!dynamic_cast<T*>(a)) ctx.Fail(path, "data asset \"" + ref + "\" is not of the expected type");
    return a;
  } else if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>) {
    return ctx.ResolveObject(ref, path);
  } else if constexpr (std::is_base_of_v<Component, T>) {
    GameObject* o = ctx.ResolveObject(ref, path);
    const TypeInfo* ti = FindTypeInfo(typeid(T));
    if (ti) return ctx.ResolveComponent(*o, *ti, ref, path);
    T* c = o->GetComponent<T>();
    if (!c) ctx.Fail(path, "object \"" + ref + "\" has no component of the expected type");
    return c;
  } else {
    static_assert(std::is_base_of_v<Object, T>, "references must point at objects, components or assets");
    ctx.Fail(path, "unsupported reference");
  }
}
}  // namespace detail

// A reference: the name of a data asset, or the path of a scene object ("Restaurant/Area1",
// "@Template", "." for the template root); null or "" for none.
template <class T>
struct Codec<Ref<T>> {
  static std::string Expected() { return "a reference (string) or null"; }
  static void Read(const Json& j, Ref<T>& out, LoadContext& ctx, const std::string& path) {
    out.Reset();
    if (j.is_null()) return;
    if (!j.is_string()) ctx.Fail(path, "expected " + Expected() + ", got " + JsonKindName(j));
    const std::string ref = j.get<std::string>();
    if (ref.empty()) return;
    Ref<T>* slot = &out;
    auto resolve = [slot, ref, path, &ctx]() {
      Object* o = detail::ResolveRef<T>(ref, ctx, path);
      if constexpr (std::is_same_v<T, Transform>)
        *slot = &static_cast<GameObject*>(o)->transform();
      else
        *slot = static_cast<T*>(dynamic_cast<T*>(o));
    };
    if constexpr (std::is_base_of_v<DataAsset, T>)
      resolve();
    else
      ctx.Defer(resolve);
  }
  static void Remap(Ref<T>& r, const RemapTable& table) {
    if constexpr (std::is_same_v<T, Transform>) {
      if (Transform* t = r.Get())
        if (Object* o = table.Find(&t->gameObject())) r = &static_cast<GameObject*>(o)->transform();
    } else {
      if (Object* o = table.Find(r.Get())) r = static_cast<T*>(dynamic_cast<T*>(o));
    }
  }
};

// Authored events: an array of {"target": ref, "call": "Type.Operation", "arg": value}.
void ReadAuthoredEvent(const Json& j, AuthoredEventBase& out, LoadContext& ctx, const std::string& path);

template <class... A>
struct Codec<AuthoredEvent<A...>> {
  static std::string Expected() { return "an array of actions"; }
  static void Read(const Json& j, AuthoredEvent<A...>& out, LoadContext& ctx, const std::string& path) {
    ReadAuthoredEvent(j, out, ctx, path);
  }
  static void Remap(AuthoredEvent<A...>& e, const RemapTable& table) { e.Remap(table); }
};

// Registered records (plain structs with fields) are read field by field.
void ReadRecordFields(const TypeInfo& type, void* self, const Json& j, LoadContext& ctx, const std::string& path);
void RemapRecordFields(const TypeInfo& type, void* self, const RemapTable& table);

template <class T>
struct Codec<T, std::enable_if_t<std::is_class_v<T> && !std::is_base_of_v<Object, T> && !HasOwnCodec<T>::value>> {
  static std::string Expected() { return "an object"; }
  static const TypeInfo& Info() {
    const TypeInfo* ti = FindTypeInfo(typeid(T));
    ENG_ASSERT(ti != nullptr, "a field's record type is not registered");
    return *ti;
  }
  static void Read(const Json& j, T& out, LoadContext& ctx, const std::string& path) {
    ReadRecordFields(Info(), &out, j, ctx, path);
  }
  static void Remap(T& v, const RemapTable& table) { RemapRecordFields(Info(), &v, table); }
};

// A polymorphic record: {"type": "RecordType", ...fields}.
std::shared_ptr<void> CreateRecordFromJson(const TypeInfo& base, const Json& j, LoadContext& ctx,
                                           const std::string& path, const TypeInfo** created);

template <class T>
struct Codec<std::shared_ptr<T>> {
  static std::string Expected() { return "an object with a \"type\""; }
  static void Read(const Json& j, std::shared_ptr<T>& out, LoadContext& ctx, const std::string& path) {
    out.reset();
    if (j.is_null()) return;
    const TypeInfo* base = FindTypeInfo(typeid(T));
    ENG_ASSERT(base != nullptr, "a polymorphic field's base type is not registered");
    const TypeInfo* made = nullptr;
    std::shared_ptr<void> p = CreateRecordFromJson(*base, j, ctx, path, &made);
    out = std::shared_ptr<T>(p, static_cast<T*>(made->Upcast(p.get(), *base)));
  }
  static void Remap(std::shared_ptr<T>&, const RemapTable&) {}
};

}  // namespace eng
