// The property name table of shaders.
#include "platform/render/Shader.h"

#include <unordered_map>
#include <vector>

namespace eng {
namespace {

// Numbers shader property names: a new name gets the next id, a known one gets its old id, and the
// id leads back to the name as a vector index.
struct PropertyTable {
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
};

PropertyTable& Table() {
  static PropertyTable table;
  return table;
}

}  // namespace

int Shader::PropertyToID(std::string_view name) {
  PropertyTable& t = Table();
  const auto it = t.ids.find(std::string(name));
  if (it != t.ids.end()) return it->second;
  // The id is the index the name is about to take, so it must be read before the push.
  const int id = static_cast<int>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(std::string(name), id);
  return id;
}

const std::string& Shader::PropertyName(int id) {
  static const std::string empty;
  const PropertyTable& t = Table();
  return id >= 0 && static_cast<size_t>(id) < t.names.size() ? t.names[static_cast<size_t>(id)] : empty;
}

}  // namespace eng
