// A material for full-screen passes: a shader and its float, vector and colour properties.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderTypes.h"
#include "platform/render/Shader.h"

namespace eng {

// Properties are addressed by Shader::PropertyToID ids and sent to the shader's uniform of
// the same name at every pass; a property the shader lacks is ignored. Colours are sent
// as given (display space). A material without a shader draws as a plain copy.
class Material {
 public:
  enum class PropertyKind { Float, Vector, Color };
  struct Property {
    int id = 0;
    PropertyKind kind = PropertyKind::Float;
    glm::vec4 value{0.f};
  };

  explicit Material(const Shader* shader = nullptr) : shader_(shader) {}

  const Shader* shader() const { return shader_; }

  void SetFloat(int id, float value) { Set(id, PropertyKind::Float, glm::vec4(value, 0.f, 0.f, 0.f)); }
  void SetVector(int id, const glm::vec4& value) { Set(id, PropertyKind::Vector, value); }
  void SetColor(int id, const Color& value) { Set(id, PropertyKind::Color, value); }
  // Unset properties read as zero.
  float GetFloat(int id) const { return Get(id).x; }
  glm::vec4 GetVector(int id) const { return Get(id); }
  Color GetColor(int id) const { return Get(id); }
  bool HasProperty(int id) const { return Find(id) != nullptr; }
  const std::vector<Property>& Properties() const { return properties_; }

 private:
  void Set(int id, PropertyKind kind, const glm::vec4& value) {
    for (Property& p : properties_)
      if (p.id == id) {
        p.kind = kind;
        p.value = value;
        return;
      }
    properties_.push_back({id, kind, value});
  }
  const Property* Find(int id) const {
    for (const Property& p : properties_)
      if (p.id == id) return &p;
    return nullptr;
  }
  glm::vec4 Get(int id) const {
    const Property* p = Find(id);
    return p ? p->value : glm::vec4(0.f);
  }

  const Shader* shader_ = nullptr;
  std::vector<Property> properties_;
};

}  // namespace eng
