// The type registry and the generic readers of fields, records and authored events.
#include "platform/Registry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/Json.h"
#include "platform/NearestName.h"

namespace eng {

Registry& Registry::Get() {
  static Registry registry;
  return registry;
}

TypeInfo& Registry::Add(const std::string& name, std::type_index type, TypeInfo::Kind kind) {
  ENG_ASSERT(byName_.find(name) == byName_.end(), "two registered types share a name");
  auto t = std::make_unique<TypeInfo>();
  t->name = name;
  t->kind = kind;
  t->cppType = type;
  TypeInfo* raw = t.get();
  // The vector owns each TypeInfo through a pointer, so growth never moves one, and the raw
  // pointers in both maps and the returned reference stay valid.
  types_.push_back(std::move(t));
  byName_[name] = raw;
  byType_[type] = raw;
  return *raw;
}

const TypeInfo* Registry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) const {
  // Matches the exact type only: an unregistered class derived from a registered one gives null.
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* FindTypeInfo(std::type_index type) { return Registry::Get().Find(type); }
const TypeInfo* FindTypeInfo(const std::string& name) { return Registry::Get().Find(name); }

// The names carry their article so that they fit after "got" in the error messages.
std::string JsonKindName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

namespace detail {
bool JsonToInteger(const Json& j, long long lo, unsigned long long hi, long long& out) {
  // hi is unsigned so a caller can pass a 64-bit unsigned limit, but out is signed, so the limit
  // is cut to the largest long long. On failure out is left untouched.
  const unsigned long long top = std::min<unsigned long long>(hi, std::numeric_limits<long long>::max());
  // Must come before the is_number_integer test, which is also true for unsigned values and would
  // read those above the long long range as negative.
  if (j.is_number_unsigned()) {
    const unsigned long long u = j.get<unsigned long long>();
    // A negative lo is skipped here, since cast to unsigned it would become huge and refuse every
    // value.
    if (u > top || (lo > 0 && u < static_cast<unsigned long long>(lo))) return false;
    out = static_cast<long long>(u);
    return true;
  }
  if (j.is_number_integer()) {
    const long long v = j.get<long long>();
    if (v < lo || (v >= 0 && static_cast<unsigned long long>(v) > top)) return false;
    out = v;
    return true;
  }
  if (j.is_number_float()) {
    // Whole numbers written with an exponent or a fraction part (3.0, 1e3); compared as
    // doubles before any conversion, so a value outside long long never converts.
    const double d = j.get<double>();
    if (!std::isfinite(d) || d != std::floor(d)) return false;
    // The long long maximum rounds up to 2^63 as a double, so comparing with top alone would let
    // 2^63 through. The 9.2e18 limit lies just below it and keeps the cast defined.
    if (d < static_cast<double>(lo) || d > static_cast<double>(top) || std::abs(d) >= 9.2e18) return false;
    out = static_cast<long long>(d);
    return true;
  }
  return false;
}

bool JsonToFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  // The range is checked as a double, before narrowing: 1e39 is refused instead of becoming
  // infinity.
  if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(d);
  return true;
}

std::string NumberText(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

bool ParseHexColor(const std::string& s, glm::vec4& out) {
  // Accepts "#RRGGBB" or "#RRGGBBAA"; without the last pair alpha is 1. "#FF8000" gives 1, 128/255
  // (about 0.502), 0 and 1.
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  // Every digit is checked first because strtol would accept a sign or a space and stop silently
  // at a bad character.
  for (size_t i = 1; i < s.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  auto byte = [&](size_t at) { return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.f; };
  out = glm::vec4(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f);
  return true;
}
}  // namespace detail

namespace {
// Every number in `j` (a number, or an array of numbers at any depth) inside [min, max].
void CheckBounds(const FieldInfo& f, const Json& j, LoadContext& ctx, const std::string& path) {
  if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) CheckBounds(f, j[i], ctx, path + "/" + std::to_string(i));
    return;
  }
  if (!j.is_number()) return;  // the field's reader reports the wrong kind
  const double v = j.get<double>();
  // Written as the negation of "inside", so NaN fails too.
  if (!(v >= f.min && v <= f.max))
    ctx.Fail(path, "expected a number from " + detail::NumberText(f.min) + " to " + detail::NumberText(f.max) +
                       ", got " + j.dump());
}

// Runs the validation hooks of `type` and its bases once the references read so far resolve.
void DeferValidation(const TypeInfo& type, void* self, LoadContext& ctx, const std::string& path) {
  for (const TypeInfo* t = &type; t; t = t->base) {
    if (t->validators.empty()) continue;
    // A base part may lie at another address than the whole object, and each validator casts its
    // void pointer straight to its own type.
    void* part = type.Upcast(self, *t);
    // The path is copied because the caller's string may be gone by then. The object, ctx and the
    // type's validator list are only referred to, so they must stay alive and in place until the
    // deferred work runs.
    for (const auto& fn : t->validators) ctx.Defer([&fn, part, &ctx, path]() { fn(part, ctx, path); });
  }
}

void ReadFieldsOf(const TypeInfo& type, void* self, const Json& j, LoadContext& ctx, const std::string& path,
                  std::initializer_list<const char*> reserved) {
  if (!j.is_object()) ctx.Fail(path, "expected an object, got " + JsonKindName(j));
  // Walks the keys of the data, not the fields of the type, so a field the data leaves out keeps
  // the value it had.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool skip = false;
    for (const char* r : reserved)
      if (it.key() == r) skip = true;
    if (skip) continue;
    const TypeInfo* owner = nullptr;
    const FieldInfo* f = type.FindField(it.key(), &owner);
    if (!f) {
      std::vector<std::string> names;
      type.ForEachField([&](const TypeInfo&, const FieldInfo& field) { names.push_back(field.name); });
      for (const char* r : reserved) names.push_back(r);
      ctx.Fail(path + "/" + it.key(),
               "unknown field \"" + it.key() + "\" for type " + type.name + NameHint(it.key(), names));
    }
    // Checked before the read, so an out-of-range number never reaches the member.
    if (f->bounded) CheckBounds(*f, it.value(), ctx, path + "/" + it.key());
    f->read(type.Upcast(self, *owner), it.value(), ctx, path + "/" + it.key());
  }
  // Queued after the fields, whose reads may have deferred references of their own.
  DeferValidation(type, self, ctx, path);
}
}  // namespace

void ReadRecordFields(const TypeInfo& type, void* self, const Json& j, LoadContext& ctx, const std::string& path) {
  // Only the key that names the type is reserved. With "$type" present, "type" is read as an
  // ordinary field, so a record can have a field of that name.
  ReadFieldsOf(type, self, j, ctx, path, {j.is_object() && j.contains("$type") ? "$type" : "type"});
}

void RemapRecordFields(const TypeInfo& type, void* self, const RemapTable& table) {
  // The stored function expects a pointer to the type that declared the field, hence the Upcast to
  // each owner.
  type.ForEachField([&](const TypeInfo& owner, const FieldInfo& f) { f.remap(type.Upcast(self, owner), table); });
}

void ReadObjectFields(const TypeInfo& type, Object& object, const Json& j, LoadContext& ctx, const std::string& path,
                      std::initializer_list<const char*> reserved) {
  // fromObject gives null when the object is of another type, and otherwise the address as that
  // type, which the field readers need.
  void* self = type.fromObject(&object);
  ENG_ASSERT(self != nullptr, "object is not of the type whose fields are read");
  ReadFieldsOf(type, self, j, ctx, path, reserved);
}

std::shared_ptr<void> CreateRecordFromJson(const TypeInfo& base, const Json& j, LoadContext& ctx,
                                           const std::string& path, const TypeInfo** created) {
  if (!j.is_object()) ctx.Fail(path, "expected an object with a \"type\", got " + JsonKindName(j));
  // The same preference for "$type" as in ReadRecordFields; the two must agree, or the type key
  // would be reported as an unknown field.
  const char* typeKey = j.contains("$type") ? "$type" : "type";
  if (!j.contains(typeKey) || !j[typeKey].is_string())
    ctx.Fail(path + "/" + typeKey, "expected the name of a " + base.name + " type");
  const std::string name = j[typeKey].get<std::string>();
  const TypeInfo* t = Registry::Get().Find(name);
  // A registered name is not enough: the type must be a record, belong to the family of base, and
  // be creatable. createRecord is unset for abstract types and those without a default
  // constructor.
  if (!t || t->kind != TypeInfo::Kind::Record || !t->IsA(base) || !t->createRecord)
    ctx.Fail(path + "/" + typeKey, "unknown " + base.name + " type \"" + name + "\"");
  std::shared_ptr<void> p = t->createRecord();
  ReadRecordFields(*t, p.get(), j, ctx, path);
  *created = t;
  return p;
}

void ReadAuthoredEvent(const Json& j, AuthoredEventBase& out, LoadContext& ctx, const std::string& path) {
  if (!j.is_array()) ctx.Fail(path, "expected an array of actions, got " + JsonKindName(j));
  auto& actions = out.actions();
  // Emptied first so that each slot starts fresh and keeps nothing from an earlier read.
  actions.clear();
  actions.resize(j.size());  // final size: deferred resolution writes into these slots
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string ap = path + "/" + std::to_string(i);
    const Json& a = j[i];
    if (!a.is_object()) ctx.Fail(ap, "expected an action object, got " + JsonKindName(a));
    for (auto it = a.begin(); it != a.end(); ++it)
      if (it.key() != "target" && it.key() != "call" && it.key() != "arg")
        ctx.Fail(ap + "/" + it.key(), "unknown key \"" + it.key() + "\" (expected target, call, arg)");
    if (!a.contains("call") || !a["call"].is_string())
      ctx.Fail(ap + "/call", "expected \"Type.Operation\"");
    const std::string call = a["call"].get<std::string>();
    // Splits at the last dot, so a type name may itself contain dots: "A.B.Run" gives type "A.B"
    // and operation "Run".
    const size_t dot = call.rfind('.');
    if (dot == std::string::npos) ctx.Fail(ap + "/call", "expected \"Type.Operation\", got \"" + call + "\"");
    const std::string typeName = call.substr(0, dot), opName = call.substr(dot + 1);
    const TypeInfo* type = Registry::Get().Find(typeName);
    if (!type) ctx.Fail(ap + "/call", "unknown type \"" + typeName + "\"");
    const TypeInfo* owner = nullptr;
    // The operation may be inherited; owner receives the type that declares it, which can differ
    // from the type named in the call.
    const OpInfo* op = type->FindOp(opName, &owner);
    if (!op) ctx.Fail(ap + "/call", "type " + typeName + " has no operation \"" + opName + "\"");
    AuthoredAction& act = actions[i];
    act.type = type;
    act.opOwner = owner;
    act.op = op;
    if (a.contains("arg")) {
      if (op->param == OpInfo::Param::None) ctx.Fail(ap + "/arg", call + " takes no argument");
      // A reference argument may be resolved later through a pointer to act.arg, another reason
      // the slots must not move.
      op->parseArg(a["arg"], act.arg, ctx, ap + "/arg");
    }
    // A missing target becomes ".", while one that is not a string becomes the marker "\x01",
    // which the next line turns into an error.
    std::string target = a.contains("target") ? (a["target"].is_string() ? a["target"].get<std::string>() : "\x01") : ".";
    if (target == "\x01") ctx.Fail(ap + "/target", "expected a reference (string)");
    if (type->kind == TypeInfo::Kind::Asset) {
      // Assets are looked up at once, not deferred, so the named asset must already be in the
      // library.
      DataAsset* asset = AssetLibrary::Find(target);
      if (!asset || !type->fromObject(asset)) ctx.Fail(ap + "/target", "no " + typeName + " asset named \"" + target + "\"");
      act.target = asset;
    } else if (type->kind == TypeInfo::Kind::Record) {
      ctx.Fail(ap + "/call", typeName + " is not a component, object or asset type");
    } else {
      AuthoredAction* slot = &act;
      const std::string tp = ap + "/target";
      // Waits because the target may be an object that does not exist yet. The strings are copied
      // since they are locals of this loop, while slot points into the actions, which must not be
      // resized before this runs. A GameObject is itself the target; for other types the component
      // is then resolved on that object.
      ctx.Defer([slot, target, tp, type, &ctx]() {
        GameObject* o = ctx.ResolveObject(target, tp);
        if (type->kind == TypeInfo::Kind::GameObject)
          slot->target = o;
        else
          slot->target = ctx.ResolveComponent(*o, *type, target, tp);
      });
    }
  }
}


}  // namespace eng
