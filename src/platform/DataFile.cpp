// Data-file reading and the builder of object nodes shared by scenes and templates.
#include "platform/DataFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Templates.h"

namespace eng {

std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(path, "", "cannot open the file");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

Json ParseJsonText(const std::string& text, const std::string& file) {
  try {
    return Json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const Json::parse_error& e) {
    int line = 1;
    const size_t end = std::min(static_cast<size_t>(e.byte), text.size());
    for (size_t i = 0; i + 1 < end; ++i)
      if (text[i] == '\n') ++line;
    std::string what = e.what();
    const size_t colon = what.find("syntax error");
    throw DataError(file, "", "JSON " + (colon == std::string::npos ? what : what.substr(colon)), line);
  }
}

std::vector<std::string> ListJsonFiles(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return files;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

namespace {
const char* kNodeKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                           "template", "components", "children"};

Component* FindExactComponent(GameObject& o, const TypeInfo& type) {
  for (const auto& c : o.components())
    if (Registry::Get().Of(*c) == &type) return c.get();
  return nullptr;
}
}  // namespace

GameObject* BuildObjectNode(const Json& node, Scene& scene, Transform* parent, LoadContext& ctx,
                            const std::string& path) {
  if (!node.is_object()) ctx.Fail(path, "expected an object node, got " + JsonKindName(node));
  for (auto it = node.begin(); it != node.end(); ++it)
    if (std::find_if(std::begin(kNodeKeys), std::end(kNodeKeys), [&](const char* k) { return it.key() == k; }) ==
        std::end(kNodeKeys))
      ctx.Fail(path + "/" + it.key(), "unknown key \"" + it.key() +
                                          "\" (expected name, tag, layer, active, position, rotation, scale, "
                                          "template, components, children)");

  GameObject* o = nullptr;
  bool fromTemplate = false;
  if (node.contains("template")) {
    std::string tname;
    Codec<std::string>::Read(node["template"], tname, ctx, path + "/template");
    GameObject* t = Templates::Find(tname);
    if (!t) ctx.Fail(path + "/template", "no template named \"" + tname + "\"");
    RemapTable table;
    o = CloneTreeForBuild(*t, scene, parent, table);
    fromTemplate = true;
  } else {
    std::string name = "Object";
    if (node.contains("name")) Codec<std::string>::Read(node["name"], name, ctx, path + "/name");
    o = scene.CreateObjectForBuild(name, parent);
  }
  if (fromTemplate && node.contains("name")) {
    std::string name;
    Codec<std::string>::Read(node["name"], name, ctx, path + "/name");
    o->SetName(name);
  }
  if (node.contains("tag")) {
    std::string tag;
    Codec<std::string>::Read(node["tag"], tag, ctx, path + "/tag");
    o->SetTag(tag);
  }
  if (node.contains("layer")) {
    int layer = 0;
    Codec<int>::Read(node["layer"], layer, ctx, path + "/layer");
    if (layer < 0 || layer > 31) ctx.Fail(path + "/layer", "expected a layer from 0 to 31");
    o->SetLayer(layer);
  }
  if (node.contains("active")) {
    bool active = true;
    Codec<bool>::Read(node["active"], active, ctx, path + "/active");
    o->SetActive(active);
  }
  Transform& t = o->transform();
  if (node.contains("position")) {
    glm::vec3 p;
    Codec<glm::vec3>::Read(node["position"], p, ctx, path + "/position");
    t.SetLocalPosition(p);
  }
  if (node.contains("rotation")) {
    glm::quat q;
    Codec<glm::quat>::Read(node["rotation"], q, ctx, path + "/rotation");
    t.SetLocalRotation(q);
  }
  if (node.contains("scale")) {
    glm::vec3 s;
    if (node["scale"].is_number())
      s = glm::vec3(node["scale"].get<float>());
    else
      Codec<glm::vec3>::Read(node["scale"], s, ctx, path + "/scale");
    t.SetLocalScale(s);
  }
  if (node.contains("components")) {
    const Json& comps = node["components"];
    if (!comps.is_array()) ctx.Fail(path + "/components", "expected an array, got " + JsonKindName(comps));
    for (size_t i = 0; i < comps.size(); ++i) {
      const std::string cp = path + "/components/" + std::to_string(i);
      const Json& cj = comps[i];
      if (!cj.is_object()) ctx.Fail(cp, "expected a component object, got " + JsonKindName(cj));
      // "$type" names the component type when the type has a field called "type".
      const char* typeKey = cj.contains("$type") ? "$type" : "type";
      if (!cj.contains(typeKey) || !cj[typeKey].is_string())
        ctx.Fail(cp + "/" + typeKey, "expected a component type name");
      const std::string tname = cj[typeKey].get<std::string>();
      const TypeInfo* type = Registry::Get().Find(tname);
      if (!type || type->kind != TypeInfo::Kind::Component) ctx.Fail(cp + "/" + typeKey, "unknown component type \"" + tname + "\"");
      Component* c = fromTemplate ? FindExactComponent(*o, *type) : nullptr;
      if (!c) {
        if (!type->createObject) ctx.Fail(cp + "/" + typeKey, "component type \"" + tname + "\" cannot be created from data");
        std::unique_ptr<Object> made = type->createObject();
        c = o->AddComponent(std::unique_ptr<Component>(static_cast<Component*>(made.release())));
      }
      ctx.SetCurrentObject(o);
      if (cj.contains("enabled")) {
        bool en = true;
        Codec<bool>::Read(cj["enabled"], en, ctx, cp + "/enabled");
        c->SetEnabled(en);
      }
      ReadObjectFields(*type, *c, cj, ctx, cp, {typeKey, "enabled"});
    }
  }
  if (node.contains("children")) {
    const Json& ch = node["children"];
    if (!ch.is_array()) ctx.Fail(path + "/children", "expected an array, got " + JsonKindName(ch));
    for (size_t i = 0; i < ch.size(); ++i)
      BuildObjectNode(ch[i], scene, &o->transform(), ctx, path + "/children/" + std::to_string(i));
  }
  return o;
}

}  // namespace eng
