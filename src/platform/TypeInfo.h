// Run-time descriptions of the component, asset and record types that data files can
// create: their authored fields and the operations that authored events may call.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Object.h"

namespace eng {

// The parsed form of data files. Only its name is visible here; code that builds or reads
// documents includes platform/Json.h.
using Json = nlohmann::json;
class LoadContext;
class TypeInfo;

// The registered type of a C++ type, or of a name used in data files; null when none is.
const TypeInfo* FindTypeInfo(std::type_index type);
const TypeInfo* FindTypeInfo(const std::string& name);

// Maps template objects and components to their copies while a template is instantiated.
class RemapTable {
 public:
  void Add(const Object* from, Object* to) { map_[from] = to; }
  // The copy of `from`, or null when `from` is not part of the copied tree.
  Object* Find(const Object* from) const {
    auto it = map_.find(from);
    return it == map_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

// The authored argument of a bound action, converted when the file is loaded.
struct ArgValue {
  enum class Kind { None, Bool, Int, Float, String, Ref } kind = Kind::None;
  bool b = false;
  long long i = 0;
  double f = 0.0;
  std::string s;
  Ref<Object> ref;
};

struct FieldInfo {
  std::string name;
  // Declared bounds of a number field (of each number in a list field); unset: the type's own.
  bool bounded = false;
  double min = 0.0, max = 0.0;
  // `self` points at the declaring type (see TypeInfo::Upcast).
  std::function<void(void* self, const Json& value, LoadContext& ctx, const std::string& path)> read;
  std::function<void(void* dst, const void* src)> copy;
  std::function<void(void* self, const RemapTable& table)> remap;
};

struct OpInfo {
  enum class Param { None, Value, ObjectRef };
  std::string name;
  Param param = Param::None;
  std::type_index paramType = typeid(void);
  std::string paramDescription;
  // Converts an authored argument; throws DataError on a mismatch.
  std::function<void(const Json& value, ArgValue& out, LoadContext& ctx, const std::string& path)> parseArg;
  // Calls the operation: with the authored argument when it has one, otherwise with the
  // event's own argument when its type matches (dynamicType), otherwise with a default.
  std::function<void(void* self, const ArgValue& arg, const void* dynamicArg, std::type_index dynamicType)> invoke;
};

class TypeInfo {
 public:
  enum class Kind { Component, Asset, Record, GameObject };

  std::string name;
  Kind kind = Kind::Record;
  std::type_index cppType = typeid(void);
  const TypeInfo* base = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  // Checks of an instance's values, run once its fields are read and its own references
  // resolved; `path` is the JSON path of the instance. They throw DataError.
  std::vector<std::function<void(void* self, LoadContext& ctx, const std::string& path)>> validators;

  // Creates a default instance (components and assets).
  std::function<std::unique_ptr<Object>()> createObject;
  // Creates a default record (records; shared so that polymorphic lists can hold it).
  std::function<std::shared_ptr<void>()> createRecord;
  // Converts a pointer to an instance of this type into a pointer to its base type.
  std::function<void*(void*)> toBase;
  // Converts an Object of this type into a pointer to this type (null if it isn't one).
  std::function<void*(Object*)> fromObject;

  bool IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
      if (t == &other) return true;
    return false;
  }
  // Adjusts `self` (an instance of this type) to point at `target`, a type in its base chain.
  void* Upcast(void* self, const TypeInfo& target) const {
    const TypeInfo* t = this;
    while (t && t != &target) {
      self = t->toBase(self);
      t = t->base;
    }
    return t ? self : nullptr;
  }
  // Field lookup through the base chain; `owner` receives the declaring type.
  const FieldInfo* FindField(const std::string& field, const TypeInfo** owner = nullptr) const {
    for (const TypeInfo* t = this; t; t = t->base)
      for (const FieldInfo& f : t->fields)
        if (f.name == field) {
          if (owner) *owner = t;
          return &f;
        }
    return nullptr;
  }
  const OpInfo* FindOp(const std::string& op, const TypeInfo** owner = nullptr) const {
    for (const TypeInfo* t = this; t; t = t->base)
      for (const OpInfo& o : t->ops)
        if (o.name == op) {
          if (owner) *owner = t;
          return &o;
        }
    return nullptr;
  }
  // Applies `fn(declaringType, field)` to every field, base types first.
  void ForEachField(const std::function<void(const TypeInfo&, const FieldInfo&)>& fn) const {
    if (base) base->ForEachField(fn);
    for (const FieldInfo& f : fields) fn(*this, f);
  }
};

}  // namespace eng
