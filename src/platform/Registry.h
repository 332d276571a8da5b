// The one registry of component, asset and record types that data files can name.
// Each type declares its authored fields and the operations authored events may call:
//
//   void Table::Describe(eng::TypeBuilder<Table>& t) {
//     t.Field("mySlots", &Table::mySlots).Op("Serving", &Table::Serving);
//   }
//   registry.Component<Table>("Table");   // calls Table::Describe when it exists
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/Codec.h"
#include "platform/TypeInfo.h"

namespace eng {

template <class C>
class TypeBuilder;

class Registry {
 public:
  static Registry& Get();

  template <class C>
  TypeBuilder<C> Component(const std::string& name) {
    static_assert(std::is_base_of_v<eng::Component, C>);
    return Make<C>(name, TypeInfo::Kind::Component);
  }
  template <class C>
  TypeBuilder<C> Asset(const std::string& name) {
    static_assert(std::is_base_of_v<DataAsset, C>);
    return Make<C>(name, TypeInfo::Kind::Asset);
  }
  template <class C>
  TypeBuilder<C> Record(const std::string& name) {
    static_assert(!std::is_base_of_v<Object, C>);
    return Make<C>(name, TypeInfo::Kind::Record);
  }

  // Engine-side object types that data can target but not create (GameObject).
  template <class C>
  TypeBuilder<C> Builtin(const std::string& name, TypeInfo::Kind kind) {
    return Make<C>(name, kind);
  }

  const TypeInfo* Find(const std::string& name) const;
  const TypeInfo* Find(std::type_index type) const;
  const TypeInfo* Of(const Object& object) const { return Find(typeid(object)); }
  template <class C>
  const TypeInfo* Of() const {
    return Find(typeid(C));
  }
  const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

 private:
  template <class C>
  TypeBuilder<C> Make(const std::string& name, TypeInfo::Kind kind);
  TypeInfo& Add(const std::string& name, std::type_index type, TypeInfo::Kind kind);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// Registers the engine's own types (GameObject and the engine components).
void RegisterEngineTypes(Registry& registry);

namespace detail {
template <class C, class = void>
struct HasDescribe : std::false_type {};
template <class C>
struct HasDescribe<C, std::void_t<decltype(C::Describe(std::declval<TypeBuilder<C>&>()))>> : std::true_type {};

template <class P>
P FromArg(const ArgValue& a) {
  if constexpr (std::is_same_v<P, bool>)
    return a.b;
  else if constexpr (std::is_enum_v<P>)
    return static_cast<P>(a.i);
  else if constexpr (std::is_integral_v<P>)
    return static_cast<P>(a.i);
  else if constexpr (std::is_floating_point_v<P>)
    return static_cast<P>(a.f);
  else if constexpr (std::is_same_v<P, std::string>)
    return a.s;
  else
    return P{};
}

template <class P>
void ToArg(const P& v, ArgValue& a) {
  if constexpr (std::is_same_v<P, bool>) {
    a.kind = ArgValue::Kind::Bool;
    a.b = v;
  } else if constexpr (std::is_enum_v<P> || std::is_integral_v<P>) {
    a.kind = ArgValue::Kind::Int;
    a.i = static_cast<long long>(v);
    a.f = static_cast<double>(a.i);
  } else if constexpr (std::is_floating_point_v<P>) {
    a.kind = ArgValue::Kind::Float;
    a.f = v;
  } else if constexpr (std::is_same_v<P, std::string>) {
    a.kind = ArgValue::Kind::String;
    a.s = v;
  }
}

template <class T>
struct RefTarget {
  using type = void;
};
template <class U>
struct RefTarget<U*> {
  using type = U;
};
template <class U>
struct RefTarget<Ref<U>> {
  using type = U;
};
}  // namespace detail

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : t_(info) {}
  TypeInfo& info() { return t_; }

  // Declares the registered base type whose fields and operations this type inherits.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, C>);
    t_.base = FindTypeInfo(typeid(B));
    ENG_ASSERT(t_.base != nullptr, "register a base type before the types deriving from it");
    t_.toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<C*>(p)); };
    return *this;
  }

  // A field declared by C or by one of its (unregistered) C++ bases.
  template <class M, class B>
  TypeBuilder& Field(const std::string& name, M B::*member) {
    static_assert(std::is_base_of_v<B, C>);
    FieldInfo f;
    f.name = name;
    f.read = [member](void* self, const Json& j, LoadContext& ctx, const std::string& path) {
      Codec<M>::Read(j, static_cast<C*>(self)->*member, ctx, path);
    };
    f.copy = [member](void* dst, const void* src) {
      static_cast<C*>(dst)->*member = static_cast<const C*>(src)->*member;
    };
    f.remap = [member](void* self, const RemapTable& table) { Codec<M>::Remap(static_cast<C*>(self)->*member, table); };
    t_.fields.push_back(std::move(f));
    return *this;
  }

  // Bounds of the field declared last: a number outside [min, max] (any number of a list
  // field) is a data error.
  TypeBuilder& Range(double min, double max) {
    if (t_.fields.empty()) return *this;  // a repeated registration declares nothing
    t_.fields.back().bounded = true;
    t_.fields.back().min = min;
    t_.fields.back().max = max;
    return *this;
  }
  // A count that sizes storage or work: 0 up to `ceiling`.
  TypeBuilder& Count(double ceiling) { return Range(0.0, ceiling); }

  // A check of an instance's values once its fields are read and its own references
  // resolved: `fn(self, check)` calls check.Fail("field", "what is wrong").
  TypeBuilder& Validate(void (*fn)(const C& self, const DataCheck& check)) {
    t_.validators.push_back([fn](void* self, LoadContext& ctx, const std::string& path) {
      fn(*static_cast<const C*>(self), DataCheck(ctx, path));
    });
    return *this;
  }

  template <class R>
  TypeBuilder& Op(const std::string& name, R (C::*method)()) {
    OpInfo o;
    o.name = name;
    o.param = OpInfo::Param::None;
    o.paramDescription = "no argument";
    o.invoke = [method](void* self, const ArgValue&, const void*, std::type_index) { (static_cast<C*>(self)->*method)(); };
    t_.ops.push_back(std::move(o));
    return *this;
  }

  template <class R, class A>
  TypeBuilder& Op(const std::string& name, R (C::*method)(A)) {
    using P = std::decay_t<A>;
    using U = typename detail::RefTarget<P>::type;
    OpInfo o;
    o.name = name;
    o.paramType = typeid(P);
    if constexpr (!std::is_void_v<U>) {
      o.param = OpInfo::Param::ObjectRef;
      o.paramDescription = "a reference";
      o.parseArg = [](const Json& j, ArgValue& out, LoadContext& ctx, const std::string& path) {
        out = ArgValue{};
        out.kind = ArgValue::Kind::Ref;
        const std::string* text = detail::JsonString(j);
        if (detail::JsonIsNull(j) || (text && text->empty())) return;
        if (!text) ctx.Fail(path, "expected a reference (string), got " + JsonKindName(j));
        const std::string ref = *text;
        ArgValue* slot = &out;
        auto resolve = [slot, ref, path, &ctx]() {
          Object* obj = detail::ResolveRef<U>(ref, ctx, path);
          slot->ref = obj;
        };
        if constexpr (std::is_base_of_v<DataAsset, U>)
          resolve();
        else
          ctx.Defer(resolve);
      };
      o.invoke = [method](void* self, const ArgValue& arg, const void* dyn, std::type_index dt) {
        U* target = nullptr;
        if (arg.kind == ArgValue::Kind::Ref) {
          if constexpr (std::is_same_v<U, Transform>) {
            if (auto* go = dynamic_cast<GameObject*>(arg.ref.Get())) target = &go->transform();
          } else {
            target = dynamic_cast<U*>(arg.ref.Get());
          }
        } else if (dyn && dt == std::type_index(typeid(P))) {
          if constexpr (std::is_pointer_v<P>)
            target = *static_cast<const P*>(dyn);
          else
            target = static_cast<const P*>(dyn)->Get();
        }
        (static_cast<C*>(self)->*method)(P(target));
      };
    } else {
      o.param = OpInfo::Param::Value;
      o.paramDescription = Codec<P>::Expected();
      o.parseArg = [](const Json& j, ArgValue& out, LoadContext& ctx, const std::string& path) {
        P v{};
        Codec<P>::Read(j, v, ctx, path);
        detail::ToArg<P>(v, out);
      };
      o.invoke = [method](void* self, const ArgValue& arg, const void* dyn, std::type_index dt) {
        if (arg.kind != ArgValue::Kind::None)
          (static_cast<C*>(self)->*method)(detail::FromArg<P>(arg));
        else if (dyn && dt == std::type_index(typeid(P)))
          (static_cast<C*>(self)->*method)(*static_cast<const P*>(dyn));
        else
          (static_cast<C*>(self)->*method)(P{});
      };
    }
    t_.ops.push_back(std::move(o));
    return *this;
  }

 private:
  TypeInfo& t_;
};

template <class C>
TypeBuilder<C> Registry::Make(const std::string& name, TypeInfo::Kind kind) {
  if (Find(typeid(C))) {
    // Registered before (a second registration pass): further declarations go nowhere.
    static TypeInfo discarded;
    discarded = TypeInfo{};
    return TypeBuilder<C>(discarded);
  }
  TypeInfo& t = Add(name, typeid(C), kind);
  if constexpr (std::is_base_of_v<Object, C>) {
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
      t.createObject = []() -> std::unique_ptr<Object> { return std::make_unique<C>(); };
    t.fromObject = [](Object* o) -> void* { return dynamic_cast<C*>(o); };
  } else {
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
      t.createRecord = []() -> std::shared_ptr<void> { return std::make_shared<C>(); };
  }
  TypeBuilder<C> b(t);
  if constexpr (detail::HasDescribe<C>::value) C::Describe(b);
  return b;
}

// Reads the fields of a component or asset from a JSON object (keys other than the
// reserved ones must be fields of the type).
void ReadObjectFields(const TypeInfo& type, Object& object, const Json& j, LoadContext& ctx, const std::string& path,
                      std::initializer_list<const char*> reserved);

}  // namespace eng
