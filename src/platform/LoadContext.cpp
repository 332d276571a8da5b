// Reference resolution and deferred work of one data-file load.
#include "platform/LoadContext.h"

#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/JsonLocate.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Templates.h"

namespace eng {

// Reports the errors of one data file, limits how many objects its load makes, runs deferred work
// and turns path strings into objects and components. Resolution depends on the scene, template
// root and current object set at that moment, so RunDeferred puts back those stored with an entry
// before calling it. Failures go through this method, which throws; the line is looked up only
// then, and is 0 when the context has no text.
void LoadContext::Fail(const std::string& jsonPath, const std::string& what) const {
  throw DataError(file_, jsonPath, what, text_ ? JsonPathLine(*text_, jsonPath) : 0);
}

// With path "/items/3" and field "price" the error points at "/items/3/price"; an empty field
// blames the whole value at the path.
void DataCheck::Fail(const std::string& field, const std::string& what) const {
  ctx_.Fail(field.empty() ? path_ : path_ + "/" + field, what);
}

void LoadContext::CountObjects(size_t n, const std::string& jsonPath) {
  objects_ += n;
  if (objects_ > kMaxObjects)
    Fail(jsonPath, "the file makes more than " + std::to_string(kMaxObjects) + " objects (template copies included)");
}

void LoadContext::RunDeferred() {
  // The size is read again on each pass, so work added by a running entry still runs in this call,
  // after the entries already waiting.
  for (size_t i = 0; i < deferred_.size(); ++i) {
    Deferred d = deferred_[i];  // copy: the list may grow while it runs
    Scene* s = scene_;
    GameObject* r = root_;
    GameObject* c = current_;
    scene_ = d.scene;
    root_ = d.root;
    current_ = d.current;
    d.fn();
    scene_ = s;
    root_ = r;
    current_ = c;
  }
  deferred_.clear();
}

GameObject* LoadContext::ResolveObject(const std::string& ref, const std::string& jsonPath) const {
  if (ref == ".") {
    if (!current_) Fail(jsonPath, "\".\" used outside an object");
    return current_;
  }
  if (ref == "~") {
    if (!root_) Fail(jsonPath, "\"~\" (the template root) used outside a template");
    return root_;
  }
  if (!ref.empty() && ref[0] == '@') {
    const size_t slash = ref.find('/');
    // For "@Lamp/Bulb/Wire" the slash is at 5, so the name is the 4 characters "Lamp" and the
    // child path is "Bulb/Wire".
    const std::string name = ref.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    GameObject* t = Templates::Find(name);
    if (!t) Fail(jsonPath, "no template named \"" + name + "\"");
    if (slash == std::string::npos) return t;
    Transform* child = t->transform().Find(ref.substr(slash + 1));
    if (!child) Fail(jsonPath, "template \"" + name + "\" has no object at \"" + ref.substr(slash + 1) + "\"");
    return &child->gameObject();
  }
  GameObject* found = nullptr;
  // A template root hides the scene: a path missing under the root fails even if the scene has an
  // object there.
  if (root_) {
    if (Transform* t = root_->transform().Find(ref)) found = &t->gameObject();
  } else if (scene_) {
    found = scene_->Find(ref);
  }
  if (!found) Fail(jsonPath, "no object at path \"" + ref + "\"");
  return found;
}

Component* LoadContext::ResolveComponent(GameObject& object, const TypeInfo& type, const std::string& ref,
                                         const std::string& jsonPath) const {
  for (const auto& c : object.components()) {
    // Components without a registered type give null here and are passed over.
    const TypeInfo* t = Registry::Get().Of(*c);
    if (t && t->IsA(type)) return c.get();
  }
  Fail(jsonPath, "object \"" + ref + "\" has no " + type.name + " component");
}

}  // namespace eng
