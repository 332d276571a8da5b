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
#include "platform/EnumInfo.h"
#include "platform/GameObject.h"
#include "platform/LoadContext.h"
#include "platform/Transform.h"
#include "platform/TypeInfo.h"

namespace eng {

std::string JsonKindName(const Json& j);

namespace detail {
// The few questions the readers below ask of a JSON value, answered out of line so that a
// source declaring its fields compiles without the JSON library.
bool JsonIsNull(const Json& j);
bool JsonIsNumber(const Json& j);
bool JsonIsArray(const Json& j);
// The text of a string value; null for any other value.
const std::string* JsonString(const Json& j);
// The elements of an array value.
size_t JsonSize(const Json& j);
const Json& JsonElement(const Json& j, size_t i);
// The value written as JSON text (for messages).
std::string JsonDump(const Json& j);
}  // namespace detail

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
  static void Read(const Json& j, bool& out, LoadContext& ctx, const std::string& path);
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
// A number field's value: an integer of [lo, hi], a finite float, any finite double.
// A value of another kind or outside the range is a data error.
long long ReadInteger(const Json& j, long long lo, unsigned long long hi, LoadContext& ctx, const std::string& path);
float ReadFloat(const Json& j, LoadContext& ctx, const std::string& path);
double ReadDouble(const Json& j, LoadContext& ctx, const std::string& path);
}  // namespace detail

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::string Expected() { return "an integer"; }
  static void Read(const Json& j, T& out, LoadContext& ctx, const std::string& path) {
    out = static_cast<T>(detail::ReadInteger(j, static_cast<long long>(std::numeric_limits<T>::min()),
                                             static_cast<unsigned long long>(std::numeric_limits<T>::max()), ctx,
                                             path));
  }
  static void Remap(T&, const RemapTable&) {}
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static std::string Expected() { return "a number"; }
  static void Read(const Json& j, T& out, LoadContext& ctx, const std::string& path) {
    if constexpr (std::is_same_v<T, float>)
      out = detail::ReadFloat(j, ctx, path);
    else
      out = static_cast<T>(detail::ReadDouble(j, ctx, path));
  }
  static void Remap(T&, const RemapTable&) {}
};

template <>
struct Codec<std::string> {
  static std::string Expected() { return "a string"; }
  static void Read(const Json& j, std::string& out, LoadContext& ctx, const std::string& path);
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
    if (const std::string* text = detail::JsonString(j)) {
      for (const auto& [name, value] : EnumInfo<E>::Values())
        if (name == *text) {
          out = value;
          return;
        }
      ctx.Fail(path, "expected " + Expected() + ", got \"" + *text + "\"");
    }
    if (detail::JsonIsNumber(j)) {
      // A number must be the value of one of the names.
      long long v = 0;
      if (detail::JsonToInteger(j, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), v))
        for (const auto& [name, value] : EnumInfo<E>::Values())
          if (static_cast<long long>(value) == v) {
            out = value;
            return;
          }
      ctx.Fail(path, "expected " + Expected() + " or the number of one of them, got " + detail::JsonDump(j));
    }
    ctx.Fail(path, "expected " + Expected() + ", got " + JsonKindName(j));
  }
  static void Remap(E&, const RemapTable&) {}
};

namespace detail {
// An array of exactly n finite floats into out[0..n).
void ReadFloats(const Json& j, float* out, int n, LoadContext& ctx, const std::string& path, const char* expected);
bool ParseHexColor(const std::string& s, glm::vec4& out);
}  // namespace detail

template <>
struct Codec<glm::vec2> {
  static std::string Expected() { return "an array of 2 numbers"; }
  static void Read(const Json& j, glm::vec2& out, LoadContext& ctx, const std::string& path);
  static void Remap(glm::vec2&, const RemapTable&) {}
};
template <>
struct Codec<glm::vec3> {
  static std::string Expected() { return "an array of 3 numbers"; }
  static void Read(const Json& j, glm::vec3& out, LoadContext& ctx, const std::string& path);
  static void Remap(glm::vec3&, const RemapTable&) {}
};
// Four numbers, or a colour as "#RRGGBB" / "#RRGGBBAA".
template <>
struct Codec<glm::vec4> {
  static std::string Expected() { return "an array of 4 numbers or a \"#RRGGBB\" colour"; }
  static void Read(const Json& j, glm::vec4& out, LoadContext& ctx, const std::string& path);
  static void Remap(glm::vec4&, const RemapTable&) {}
};
// Euler angles in degrees [x, y, z], or a quaternion {"x":..,"y":..,"z":..,"w":..}.
template <>
struct Codec<glm::quat> {
  static std::string Expected() { return "euler angles [x, y, z] in degrees"; }
  static void Read(const Json& j, glm::quat& out, LoadContext& ctx, const std::string& path);
  static void Remap(glm::quat&, const RemapTable&) {}
};

template <class T>
struct Codec<std::vector<T>> {
  static std::string Expected() { return "an array"; }
  static void Read(const Json& j, std::vector<T>& out, LoadContext& ctx, const std::string& path) {
    if (!detail::JsonIsArray(j)) ctx.Fail(path, "expected an array, got " + JsonKindName(j));
    const size_t n = detail::JsonSize(j);
    out.clear();
    out.resize(n);
    for (size_t i = 0; i < n; ++i) Codec<T>::Read(detail::JsonElement(j, i), out[i], ctx, path + "/" + std::to_string(i));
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
    if (detail::JsonIsNull(j)) return;
    const std::string* text = detail::JsonString(j);
    if (!text) ctx.Fail(path, "expected " + Expected() + ", got " + JsonKindName(j));
    const std::string ref = *text;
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
    if (detail::JsonIsNull(j)) return;
    const TypeInfo* base = FindTypeInfo(typeid(T));
    ENG_ASSERT(base != nullptr, "a polymorphic field's base type is not registered");
    const TypeInfo* made = nullptr;
    std::shared_ptr<void> p = CreateRecordFromJson(*base, j, ctx, path, &made);
    out = std::shared_ptr<T>(p, static_cast<T*>(made->Upcast(p.get(), *base)));
  }
  static void Remap(std::shared_ptr<T>&, const RemapTable&) {}
};

}  // namespace eng
