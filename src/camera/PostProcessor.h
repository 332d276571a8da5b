// Image effects of the camera: a vignette with a drifting power, then a two-pass blur.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "camera/ImageEffectPasses.h"
#include "platform/Component.h"
#include "platform/RegistryFwd.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"

namespace eng {
class RenderSystem;
}

// Processes every rendered picture before the UI is drawn over it: the vignette pass
// (when VignetteEnabled) and the blur at 1/BlurTextureResolutionDivider of the size, a
// vertical then a horizontal pass (when BlurEnabled and BlurRadius > 0, and the quality tier
// in force allows a blur: high only). Every temporary
// target is released in the frame that took it; the source picture is never released.
// A missing shader turns its pass into a plain copy and logs an error each frame.
//
// The component installs itself as the image hook of the current render system when it
// is enabled (and again when that render system changes) and removes itself when it is
// disabled. Materials are made on first use and destroyed when the component is disabled.
class PostProcessor : public eng::Component {
 public:
  static void Describe(eng::TypeBuilder<PostProcessor>& t);

  std::vector<std::unique_ptr<eng::Material>> Materials;  // every material this component made

  bool VignetteEnabled = true;
  float VignettePower = 0.5f;         // sent to the shader; authored start value, then drifts
  float targetVignettePower = 0.f;    // what the power drifts toward
  float vignetteSmoothSpeed = 0.f;    // drift rate per second; 0 freezes the power
  float randomNumber = 0.f;           // the current random offset, -0.5..0.5
  float currentTime = std::numeric_limits<float>::infinity();  // seconds since the last draw
  bool powerVariationEnabled = false;  // add randomNumber to the target
  glm::vec2 VignetteCenter{0.f};
  eng::Color VignetteColor{0.f, 0.f, 0.f, 1.f};
  std::string VignetteShader;          // content path of the vignette shader
  eng::Material* CurVignetteMaterial = nullptr;

  bool BlurEnabled = false;
  float BlurRadius = 2.f;                    // the blur runs only above 0
  float BlurTextureResolutionDivider = 1.f;  // at least 1
  std::string BlurShader;                    // content path of the blur shader ("_Dir" picks the axis)
  eng::Material* CurBlurMaterial = nullptr;

  void SetVignetteSmoothSpeed(float value) { vignetteSmoothSpeed = value; }
  void SetVignettePowerTarget(float value) { targetVignettePower = value; }
  void ActivePowerVariation(bool active) { powerVariationEnabled = active; }

  // The image hook: fills destination from source through the enabled passes.
  void OnRenderImage(ImageEffectPasses& passes, eng::RenderTexture source, eng::RenderTexture destination);
  // Installs this component as the image hook of a render system (done on enable for the
  // current one; call it for a render system made later, such as an offscreen one).
  void AttachTo(eng::RenderSystem& system);

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  void OnLateFrame() override;

 private:
  void VignettePass(ImageEffectPasses& passes, eng::RenderTexture from, eng::RenderTexture to);
  void BlurPasses(ImageEffectPasses& passes, eng::RenderTexture source, eng::RenderTexture from,
                  eng::RenderTexture through, eng::RenderTexture to);
  eng::Material* MaterialFor(ImageEffectPasses& passes, const std::string& shaderName, eng::Material*& current,
                             bool& shaderMissing);
  void DestroyMaterials();
  void Detach();

  eng::RenderSystem* attached_ = nullptr;
  // A shader that failed to load is not asked for again until the materials are remade.
  bool vignetteShaderMissing_ = false;
  bool blurShaderMissing_ = false;
};
