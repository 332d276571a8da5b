// The asset library: loading asset files and owning their assets.
#include "platform/DataAsset.h"

#include <map>

#include "platform/DataFile.h"
#include "platform/Json.h"
#include "platform/LoadContext.h"
#include "platform/Registry.h"

namespace eng {
namespace {
// Turns JSON asset files into named assets held in one process-wide store. A load parses its files
// first, then LoadBatchOf makes three passes: create every asset, read every asset's fields with
// the whole batch findable by name, and finally hand ownership to the store and call OnEnable. A
// failure in the first two passes leaves the store as it was. The store has no locking, so loads
// and look-ups must not overlap across threads.
struct AssetState {
  std::vector<std::unique_ptr<DataAsset>> all;
  std::map<std::string, DataAsset*> byName;
};
AssetState& State() {
  static AssetState s;
  return s;
}

struct ParsedFile {
  std::string file;
  std::string text;  // for the lines of errors
  Json json;
};

// Loads several files as one batch: every asset of the batch exists before any field is
// read, so assets may refer to each other across files.
void LoadBatchOf(std::vector<ParsedFile>& files, std::string& current) {
  // Points into the files vector and its parsed JSON, so neither may be changed or resized until
  // the last pass ends.
  struct Made {
    DataAsset* asset;
    const TypeInfo* type;
    const Json* json;
    std::string path;
    const std::string* file;
    const std::string* text;
  };
  std::vector<Made> made;
  std::vector<std::unique_ptr<DataAsset>> created;
  std::map<std::string, bool> namesInBatch;
  for (ParsedFile& pf : files) {
    current = pf.file;
    LoadContext ctx(pf.file, &pf.text);
    const Json& j = pf.json;
    if (!j.is_object() || !j.contains("assets") || !j["assets"].is_array())
      ctx.Fail("", "expected an object with an \"assets\" array");
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "assets") ctx.Fail("/" + it.key(), "unknown key \"" + it.key() + "\"");
    const Json& list = j["assets"];
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string path = "/assets/" + std::to_string(i);
      const Json& a = list[i];
      if (!a.is_object()) ctx.Fail(path, "expected an asset object");
      // "$type" and "$name" stand in for the keys when the asset has fields of those names.
      const char* typeKey = a.contains("$type") ? "$type" : "type";
      const char* nameKey = a.contains("$name") ? "$name" : "name";
      if (!a.contains(typeKey) || !a[typeKey].is_string())
        ctx.Fail(path + "/" + typeKey, "expected an asset type name");
      if (!a.contains(nameKey) || !a[nameKey].is_string() || a[nameKey].get<std::string>().empty())
        ctx.Fail(path + "/" + nameKey, "expected the asset's name");
      const std::string tname = a[typeKey].get<std::string>(), name = a[nameKey].get<std::string>();
      const TypeInfo* type = Registry::Get().Find(tname);
      if (!type || type->kind != TypeInfo::Kind::Asset || !type->createObject)
        ctx.Fail(path + "/" + typeKey, "unknown asset type \"" + tname + "\"");
      // byName gains the batch only after this loop, so a duplicate inside the batch shows up only
      // in namesInBatch. Rejecting both here also means the later insert replaces no existing
      // entry, which lets a failed load erase its names without losing older assets.
      if (State().byName.count(name) || namesInBatch.count(name))
        ctx.Fail(path + "/name", "an asset named \"" + name + "\" already exists");
      namesInBatch[name] = true;
      std::unique_ptr<Object> obj = type->createObject();
      auto* asset = static_cast<DataAsset*>(obj.release());
      asset->SetName(name);
      created.emplace_back(asset);
      made.push_back({asset, type, &a, path, &pf.file, &pf.text});
    }
  }
  // Make the batch findable by name while fields are read.
  for (auto& c : created) State().byName[c->GetName()] = c.get();
  try {
    for (const Made& m : made) {
      current = *m.file;
      LoadContext ctx(*m.file, m.text);
      const char* typeKey = m.json->contains("$type") ? "$type" : "type";
      const char* nameKey = m.json->contains("$name") ? "$name" : "name";
      ReadObjectFields(*m.type, *m.asset, *m.json, ctx, m.path, {typeKey, nameKey});
      // ctx lives for one asset, so its deferred work has to run before the next turn of the loop.
      ctx.RunDeferred();
    }
  } catch (...) {
    for (auto& c : created) State().byName.erase(c->GetName());
    throw;
  }
  for (auto& c : created) State().all.push_back(std::move(c));
  // created now holds null pointers, so this pass goes through made instead.
  for (const Made& m : made) m.asset->OnEnable();
}

// Value errors thrown by the JSON library carry no file name; current, updated as the batch
// advances, supplies it. A DataError already names its file and passes through.
void LoadBatch(std::vector<ParsedFile>& files) {
  std::string current;
  try {
    LoadBatchOf(files, current);
  } catch (const Json::exception& e) {
    throw DataError(current, "", std::string("unreadable value: ") + e.what());
  }
}
}  // namespace

// The name must be set beforehand, since it is the key. Adding a second asset under a used name
// redirects look-ups to the new one while the older stays owned.
DataAsset* AssetLibrary::Add(std::unique_ptr<DataAsset> asset) {
  DataAsset* raw = asset.get();
  State().byName[raw->GetName()] = raw;
  State().all.push_back(std::move(asset));
  return raw;
}

DataAsset* AssetLibrary::Find(const std::string& name) {
  auto it = State().byName.find(name);
  return it == State().byName.end() ? nullptr : it->second;
}

// All files are parsed before anything is created, so a syntax error in the last file stops the
// load with no asset made.
void AssetLibrary::LoadFolder(const std::string& folder) {
  std::vector<ParsedFile> files;
  for (const std::string& f : ListJsonFiles(folder)) {
    std::string text = ReadTextFile(f);
    Json j = ParseJsonText(text, f);
    files.push_back({f, std::move(text), std::move(j)});
  }
  LoadBatch(files);
}

void AssetLibrary::LoadFile(const std::string& file) {
  std::string text = ReadTextFile(file);
  Json j = ParseJsonText(text, file);
  std::vector<ParsedFile> files;
  files.push_back({file, std::move(text), std::move(j)});
  LoadBatch(files);
}

void AssetLibrary::LoadText(const std::string& text, const std::string& file) {
  std::vector<ParsedFile> files{{file, text, ParseJsonText(text, file)}};
  LoadBatch(files);
}

const std::vector<std::unique_ptr<DataAsset>>& AssetLibrary::All() { return State().all; }

void AssetLibrary::ResetForTests() {
  // Names go first so that no look-up entry points at a freed asset.
  State().byName.clear();
  State().all.clear();
}

}  // namespace eng
