// Data-file reading and the builder of object nodes shared by scenes and templates.
#include "platform/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>

#include "platform/Json.h"
#include "platform/NearestName.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Templates.h"

namespace eng {

// Reads data files under size and nesting limits and turns object nodes into scene objects. Text
// from ReadTextFile goes through ParseJsonText, and BuildObjectNode walks the resulting value,
// calling itself for children. A node is first created or cloned, then takes its own fields, its
// components and last its children, so a child is built under a parent that is already placed. The
// nesting count g_buildDepth is a plain global shared by nested builds, so building belongs to one
// thread at a time.
std::string ReadTextFile(const std::string& path) {
  // Non-blocking, so that a FIFO or a device named by mistake is reported instead of waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw DataError(path, "", std::string("cannot open the file (") + std::strerror(errno) + ")");
  struct stat st;
  // Tests the open descriptor, not the path, so the answer describes the very file that is read
  // below.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw DataError(path, "", "not a regular file");
  }
  if (st.st_size > static_cast<off_t>(kMaxDataFileBytes)) {
    ::close(fd);
    throw DataError(path, "", "the file is larger than " + std::to_string(kMaxDataFileBytes >> 20) + " MB");
  }
  std::string text;
  text.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      // A signal interrupted the read before any data arrived, so trying again loses nothing.
      if (errno == EINTR) continue;
      // Copied before close, which may itself change errno.
      const std::string why = std::strerror(errno);
      ::close(fd);
      throw DataError(path, "", "cannot read the file (" + why + ")");
    }
    text.append(buf, static_cast<size_t>(n));
    // Counts the bytes really read, since the file can grow after fstat reported its size.
    if (text.size() > kMaxDataFileBytes) {
      ::close(fd);
      throw DataError(path, "", "the file is larger than " + std::to_string(kMaxDataFileBytes >> 20) + " MB");
    }
  }
  ::close(fd);
  return text;
}

namespace {
int LineAt(const std::string& text, size_t offset) {
  int line = 1;
  const size_t end = std::min(offset, text.size());
  for (size_t i = 0; i < end; ++i)
    if (text[i] == '\n') ++line;
  return line;
}

// The offset of the first bracket that opens nesting deeper than `limit` (strings and
// comments skipped), or npos. Readers of the parsed value recurse, so depth is bounded first.
size_t TooDeepAt(const std::string& text, int limit) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      // Stops on the closing quote, which the outer loop then steps over. A backslash skips the
      // next character, so an escaped quote does not end the string. An unterminated string runs
      // to the end of the text and is left for the parser to report.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const size_t end = text.find("*/", i + 2);
      if (end == std::string::npos) return std::string::npos;  // the parser reports it
      // Lands on the closing slash, so the outer ++i continues just after the comment.
      i = end + 1;
    } else if (c == '[' || c == '{') {
      // Exactly limit levels pass: with a limit of 2, "[[" is accepted and "[[[" returns offset 2.
      if (++depth > limit) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string::npos;
}
}  // namespace

Json ParseJsonText(const std::string& text, const std::string& file) {
  if (const size_t at = TooDeepAt(text, kMaxJsonDepth); at != std::string::npos)
    throw DataError(file, "", "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels", LineAt(text, at));
  try {
    return Json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const Json::parse_error& e) {
    // e.byte is one past the offending character.
    const int line = LineAt(text, e.byte > 0 ? static_cast<size_t>(e.byte) - 1 : 0);
    std::string what = e.what();
    // Cuts the library's prefix with its own error id and position, since the DataError already
    // carries the line. If the marker is absent the whole message is kept.
    const size_t colon = what.find("syntax error");
    throw DataError(file, "", "JSON " + (colon == std::string::npos ? what : what.substr(colon)), line);
  } catch (const Json::exception& e) {
    // Numbers too large for a double (1e999) and the like.
    std::string what = e.what();
    // The library's messages start with a bracketed id; the + 2 skips the "] " that ends it. No
    // position is available here, so the error carries no line.
    const size_t close = what.find("] ");
    throw DataError(file, "", "JSON " + (close == std::string::npos ? what : what.substr(close + 2)));
  }
}

// A folder that does not exist gives an empty list, not an error. Sorting makes the load order
// independent of the order in which the directory is listed.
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

// Objects may not be placed further than this from the origin, nor scaled beyond kScaleLimit:
// the physics and navigation builds work in floats and need finite, modest numbers.
constexpr float kWorldLimit = 100000.f;
constexpr float kScaleLimit = 10000.f;

// Nesting of object nodes being built, children and templates inside templates alike.
int g_buildDepth = 0;
// Holds one level of nesting for the duration of a BuildObjectNode call. When the limit is hit the
// constructor fails before the increment, and as the destructor of an unfinished object does not
// run, the count stays balanced.
struct BuildDepth {
  BuildDepth(LoadContext& ctx, const std::string& path) {
    if (g_buildDepth >= kMaxObjectDepth)
      ctx.Fail(path, "objects nested deeper than " + std::to_string(kMaxObjectDepth) +
                         " (children, or templates inside templates)");
    ++g_buildDepth;
  }
  // Also runs while an exception unwinds, so a failed build does not use up depth for the next
  // one.
  ~BuildDepth() { --g_buildDepth; }
  BuildDepth(const BuildDepth&) = delete;
  BuildDepth& operator=(const BuildDepth&) = delete;
};

// Counts the node itself and all its descendants: a root with two leaf children gives 3.
size_t TreeSize(const Transform& t) {
  size_t n = 1;
  for (const Transform* child : t.children()) n += TreeSize(*child);
  return n;
}

// The limit itself is allowed. The finite test is needed because a NaN compares false with any
// limit and would otherwise pass.
bool Within(const glm::vec3& v, float limit) {
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(v[i]) || std::abs(v[i]) > limit) return false;
  return true;
}

// Compares registry records by address and returns the first match, or null, in which case the
// caller adds a new component.
Component* FindExactComponent(GameObject& o, const TypeInfo& type) {
  for (const auto& c : o.components())
    if (Registry::Get().Of(*c) == &type) return c.get();
  return nullptr;
}
}  // namespace

// Relies on ctx.Fail not returning: the lines after each check use the value just tested. The path
// grows with the recursion, so the second component of a root's first child is reported under
// "/children/0/components/1" after the root's own path.
GameObject* BuildObjectNode(const Json& node, Scene& scene, Transform* parent, LoadContext& ctx,
                            const std::string& path) {
  if (!node.is_object()) ctx.Fail(path, "expected an object node, got " + JsonKindName(node));
  const BuildDepth depth(ctx, path);
  // Runs before any object is made, so a misspelt key is reported instead of being silently
  // ignored.
  for (auto it = node.begin(); it != node.end(); ++it)
    if (std::find_if(std::begin(kNodeKeys), std::end(kNodeKeys), [&](const char* k) { return it.key() == k; }) ==
        std::end(kNodeKeys))
      ctx.Fail(path + "/" + it.key(), "unknown key \"" + it.key() + "\"" +
                                          NameHint(it.key(), {std::begin(kNodeKeys), std::end(kNodeKeys)}));

  GameObject* o = nullptr;
  bool fromTemplate = false;
  if (node.contains("template")) {
    std::string tname;
    Codec<std::string>::Read(node["template"], tname, ctx, path + "/template");
    GameObject* t = Templates::Find(tname);
    if (!t) ctx.Fail(path + "/template", "no template named \"" + tname + "\"");
    // A template instance counts as its whole tree, before the copy is made; a plain node counts
    // as 1.
    ctx.CountObjects(TreeSize(t->transform()), path + "/template");
    RemapTable table;
    o = CloneTreeForBuild(*t, scene, parent, table);
    fromTemplate = true;
  } else {
    std::string name = "Object";
    if (node.contains("name")) Codec<std::string>::Read(node["name"], name, ctx, path + "/name");
    ctx.CountObjects(1, path);
    o = scene.CreateObjectForBuild(name, parent);
  }
  // Without a name key the instance keeps the name it got from the clone.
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
    // A single number scales all three axes alike: 2 becomes (2, 2, 2).
    if (node["scale"].is_number()) {
      float k = 1.f;
      Codec<float>::Read(node["scale"], k, ctx, path + "/scale");
      s = glm::vec3(k);
    } else {
      Codec<glm::vec3>::Read(node["scale"], s, ctx, path + "/scale");
    }
    t.SetLocalScale(s);
  }
  // Reads the transform back instead of testing p, so the check also covers nodes without a
  // position key, such as a template instance placed under a parent.
  if (!Within(t.position(), kWorldLimit))
    ctx.Fail(path + "/position", "places the object further than " + detail::NumberText(kWorldLimit) +
                                     " from the origin");
  if (!Within(t.lossyScale(), kScaleLimit))
    ctx.Fail(path + "/scale", "scales the object beyond " + detail::NumberText(kScaleLimit));
  if (node.contains("components")) {
    const Json& comps = node["components"];
    if (!comps.is_array()) ctx.Fail(path + "/components", "expected an array, got " + JsonKindName(comps));
    // A template's component takes one set of values: reading a second would refill lists
    // whose elements earlier references still wait to resolve into.
    std::set<const TypeInfo*> overridden;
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
      if (!type || type->kind != TypeInfo::Kind::Component) {
        std::vector<std::string> components;
        // Suggests only component types that data can create.
        for (const auto& known : Registry::Get().types())
          if (known->kind == TypeInfo::Kind::Component && known->createObject) components.push_back(known->name);
        const std::string near = NearestName(tname, components);
        ctx.Fail(cp + "/" + typeKey, "unknown component type \"" + tname + "\"" +
                                         (near.empty() ? std::string() : " (did you mean \"" + near + "\"?)"));
      }
      // Null for a plain node, which therefore gets a new component for each entry, even when a
      // type is repeated. In a template instance the entry changes the cloned component if there
      // is one and adds it otherwise.
      Component* c = fromTemplate ? FindExactComponent(*o, *type) : nullptr;
      if (fromTemplate && !overridden.insert(type).second)
        ctx.Fail(cp + "/" + typeKey, "component type \"" + tname + "\" is listed twice for this template instance");
      if (!c) {
        if (!type->createObject) ctx.Fail(cp + "/" + typeKey, "component type \"" + tname + "\" cannot be created from data");
        std::unique_ptr<Object> made = type->createObject();
        // The cast is valid because the kind was checked to be Component above; ownership passes
        // to the object.
        c = o->AddComponent(std::unique_ptr<Component>(static_cast<Component*>(made.release())));
      }
      ctx.SetCurrentObject(o);
      if (cj.contains("enabled")) {
        bool en = true;
        Codec<bool>::Read(cj["enabled"], en, ctx, cp + "/enabled");
        c->SetEnabled(en);
      }
      // The two keys handled here are named so that they are not taken for fields of the
      // component.
      ReadObjectFields(*type, *c, cj, ctx, cp, {typeKey, "enabled"});
    }
  }
  if (node.contains("children")) {
    const Json& ch = node["children"];
    if (!ch.is_array()) ctx.Fail(path + "/children", "expected an array, got " + JsonKindName(ch));
    // Children listed here are added beside those a template instance already has; they do not
    // replace or modify them.
    for (size_t i = 0; i < ch.size(); ++i)
      BuildObjectNode(ch[i], scene, &o->transform(), ctx, path + "/children/" + std::to_string(i));
  }
  return o;
}

}  // namespace eng
