// Reading data files: text from disk and JSON (comments allowed) with errors that name
// the file and line.
#pragma once

#include <string>
#include <vector>

#include "platform/TypeInfo.h"

namespace eng {

class GameObject;
class LoadContext;
class Scene;
class Transform;

// Reads a whole file; throws DataError when it cannot be read.
std::string ReadTextFile(const std::string& path);
// Parses JSON allowing comments; throws DataError with the line of a syntax error.
Json ParseJsonText(const std::string& text, const std::string& file);
// The *.json files of a folder, sorted by name (missing folder: empty list).
std::vector<std::string> ListJsonFiles(const std::string& folder);

// Builds one object node (and its subtree) for a scene or template, holding hooks back.
// Keys: name, tag, layer, active, position, rotation, scale, template, components, children.
GameObject* BuildObjectNode(const Json& node, Scene& scene, Transform* parent, LoadContext& ctx,
                            const std::string& path);

}  // namespace eng
