// The template library and template instantiation.
#include "platform/Templates.h"

#include <map>
#include <memory>
#include <set>

#include "platform/DataFile.h"
#include "platform/Json.h"
#include "platform/LoadContext.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace eng {
namespace {

// A template that has been parsed and named but not built. Templates from one array file share a
// single copy of its text, which lives until the last of them is done.
struct PendingTemplate {
  Json node;
  std::string file;
  std::string path;
  std::shared_ptr<const std::string> text;  // the file's, for the lines of errors
};

// A name starts in pending and moves to byName once its tree is built. fileOf is filled at
// queueing time and keeps its entry through both stages.
struct TemplateState {
  // Owns the objects that byName points to, so those pointers last only as long as this scene.
  std::unique_ptr<Scene> store;
  std::map<std::string, GameObject*> byName;
  std::map<std::string, std::string> fileOf;
  std::map<std::string, PendingTemplate> pending;
  std::set<std::string> building;
};

TemplateState& State() {
  static TemplateState s;
  return s;
}

// Turns one queued entry into a finished tree in the store. A name that is not queued is ignored.
void BuildPending(std::string name) {  // by value: the pending entry it names is erased
  TemplateState& s = State();
  auto it = s.pending.find(name);
  if (it == s.pending.end()) return;
  // The entry is moved into a local because ctx holds a raw pointer to its text and the builder
  // reads its node. Both must outlive the map entry, which is erased next.
  PendingTemplate p = std::move(it->second);
  s.pending.erase(it);
  if (!s.building.insert(name).second) throw DataError(p.file, p.path, "template \"" + name + "\" contains itself");
  LoadContext ctx(p.file, p.text.get());
  ctx.SetScope(&Templates::Store(), nullptr);
  GameObject* root = ReadingFile(p.file, [&] {
    GameObject* built = BuildObjectNode(p.node, Templates::Store(), nullptr, ctx, p.path);
    // References inside the template resolve from its root.
    ctx.SetRootOfDeferred(built);
    ctx.RunDeferred();
    return built;
  });
  s.building.erase(name);
  // Published only after the deferred references have run, so a lookup that hits byName gets a
  // complete tree.
  s.byName[name] = root;
}

// Checks only what queueing needs, an object with a string "name"; the rest of the node is read
// when the template is built.
void AddPending(const Json& node, const std::string& file, const std::string& path,
                const std::shared_ptr<const std::string>& text) {
  LoadContext ctx(file, text.get());
  if (!node.is_object()) ctx.Fail(path, "expected a template object, got " + JsonKindName(node));
  if (!node.contains("name") || !node["name"].is_string()) ctx.Fail(path + "/name", "a template needs a \"name\"");
  const std::string name = node["name"].get<std::string>();
  // Looks at built and queued templates alike, so a name must be unique across files and across
  // separate load calls.
  if (State().byName.count(name) || State().pending.count(name))
    ctx.Fail(path + "/name", "a template named \"" + name + "\" is already loaded");
  State().pending[name] = PendingTemplate{node, file, path, text};
  State().fileOf[name] = file;
}

// Takes the first entry afresh each round instead of iterating, because building one template can
// build others through Find and erase their entries too. On an error the rest of the queue is
// dropped, while templates already built stay available.
void BuildAllPending() {
  try {
    while (!State().pending.empty()) BuildPending(State().pending.begin()->first);
  } catch (...) {
    State().pending.clear();
    State().building.clear();
    throw;
  }
}

}  // namespace

Scene& Templates::Store() {
  TemplateState& s = State();
  if (!s.store) s.store = std::make_unique<Scene>("Templates", /*runsHooks=*/false);
  return *s.store;
}

// More than a lookup: a queued template is built here on first request, so this call can throw and
// can add objects to the store. An unknown name gives null.
GameObject* Templates::Find(const std::string& name) {
  TemplateState& s = State();
  if (auto it = s.byName.find(name); it != s.byName.end()) return it->second;
  if (s.pending.count(name)) {
    BuildPending(name);
    return s.byName[name];
  }
  return nullptr;
}

// Answers for queued templates as well as built ones, since the file is recorded when the template
// is queued.
std::string Templates::FileOf(const std::string& name) {
  const TemplateState& s = State();
  auto it = s.fileOf.find(name);
  return it == s.fileOf.end() ? std::string() : it->second;
}

void Templates::LoadFolder(const std::string& folder) {
  QueueFolder(folder);
  BuildQueued();
}

void Templates::BuildQueued() { BuildAllPending(); }

void Templates::QueueFolder(const std::string& folder) {
  for (const std::string& f : ListJsonFiles(folder)) {
    const auto text = std::make_shared<const std::string>(ReadTextFile(f));
    Json j = ParseJsonText(*text, f);
    if (j.is_array()) {
      // Error paths follow the file's shape: "/0" for the first element of an array, an empty path
      // for a file that is a single object.
      for (size_t i = 0; i < j.size(); ++i) AddPending(j[i], f, "/" + std::to_string(i), text);
    } else {
      AddPending(j, f, "", text);
    }
  }
}

// The closing build covers the whole queue, including templates left waiting by an earlier
// QueueFolder.
void Templates::LoadText(const std::string& text, const std::string& file) {
  Json j = ParseJsonText(text, file);
  const auto shared = std::make_shared<const std::string>(text);
  if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) AddPending(j[i], file, "/" + std::to_string(i), shared);
  } else {
    AddPending(j, file, "", shared);
  }
  BuildAllPending();
}

// Destroys the store, so pointers handed out by Find must not be used afterwards.
void Templates::ResetForTests() {
  TemplateState& s = State();
  s.byName.clear();
  s.pending.clear();
  s.fileOf.clear();
  s.building.clear();
  s.store.reset();
}

namespace {
// Remembers the type found in the first pass so that the second pass can walk the fields without
// another registry lookup.
struct ClonedComponent {
  Component* copy;
  const TypeInfo* type;
};

// First pass of a clone: copies an object, then its components, then its children, and records
// each original with its copy in the table. Reference fields still hold the originals' targets
// when it returns.
GameObject* CloneRecursive(const GameObject& src, Scene& scene, Transform* parent, RemapTable& table,
                           std::vector<ClonedComponent>& cloned) {
  GameObject* o = scene.CreateObjectForBuild(src.GetName(), parent);
  o->SetTag(src.tag());
  o->SetLayer(src.layer());
  o->SetActive(src.activeSelf());
  const Transform& st = src.transform();
  o->transform().SetLocalPosition(st.localPosition());
  o->transform().SetLocalRotation(st.localRotation());
  o->transform().SetLocalScale(st.localScale());
  table.Add(&src, o);
  for (const auto& c : src.components()) {
    const TypeInfo* type = Registry::Get().Of(*c);
    // The component is left out and logged; the rest of the tree is still copied.
    if (!type || !type->createObject) {
      Log::Error("Cannot copy a component of an unregistered type on '" + src.GetName() + "'");
      continue;
    }
    std::unique_ptr<Object> made = type->createObject();
    auto* copy = static_cast<Component*>(made.release());
    void* dst = type->fromObject(copy);
    void* from = type->fromObject(c.get());
    // A field may be declared by a base type, so both pointers are cast to the type that owns it
    // before the field is copied.
    type->ForEachField([&](const TypeInfo& owner, const FieldInfo& f) {
      f.copy(type->Upcast(dst, owner), type->Upcast(from, owner));
    });
    // The copy needs its object before its enabled flag can change.
    o->AddComponent(std::unique_ptr<Component>(copy));
    copy->SetEnabled(c->enabled());
    table.Add(c.get(), copy);
    cloned.push_back({copy, type});
  }
  for (Transform* child : st.children()) CloneRecursive(child->gameObject(), scene, &o->transform(), table, cloned);
  return o;
}
}  // namespace

// Remapping needs a second pass because a reference can point forward. When a root component
// refers to a child, the child has no copy yet while the root's fields are copied; only after the
// whole tree is cloned does the table hold every pair.
GameObject* CloneTreeForBuild(const GameObject& original, Scene& scene, Transform* parent, RemapTable& table) {
  std::vector<ClonedComponent> cloned;
  GameObject* root = CloneRecursive(original, scene, parent, table, cloned);
  for (const ClonedComponent& c : cloned) {
    void* self = c.type->fromObject(c.copy);
    c.type->ForEachField([&](const TypeInfo& owner, const FieldInfo& f) { f.remap(c.type->Upcast(self, owner), table); });
  }
  return root;
}

// A parent decides the scene; the active scene is used only when there is none.
GameObject* Instantiate(const GameObject& original, Transform* parent) {
  Scene* scene = parent ? &parent->gameObject().scene() : Scene::Active();
  ENG_ASSERT(scene != nullptr, "Instantiate needs a parent or an active scene");
  RemapTable table;
  GameObject* root = CloneTreeForBuild(original, *scene, parent, table);
  scene->FinishBuild(*root);
  return root;
}

GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
  Scene* scene = parent ? &parent->gameObject().scene() : Scene::Active();
  ENG_ASSERT(scene != nullptr, "Instantiate needs a parent or an active scene");
  RemapTable table;
  GameObject* root = CloneTreeForBuild(original, *scene, parent, table);
  // The world pose is set before FinishBuild so that the hooks already see it. Under an unrotated,
  // unscaled parent at (10,0,0), a position of (12,0,0) becomes the local position (2,0,0).
  root->transform().SetPositionAndRotation(position, rotation);
  scene->FinishBuild(*root);
  return root;
}

}  // namespace eng
