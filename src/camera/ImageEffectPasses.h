// What an image effect needs from the renderer: temporary targets, full-screen passes, shaders.
#pragma once

#include <string>

#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Shader.h"

// Image effects run their passes through this interface, so the chain of passes can be
// driven by the real renderer (RendererImagePasses) or by a recorder.
class ImageEffectPasses {
 public:
  virtual ~ImageEffectPasses() = default;

  // A temporary colour target of that size; release it within the same frame.
  virtual eng::RenderTexture GetTemporary(int width, int height) = 0;
  virtual void ReleaseTemporary(eng::RenderTexture texture) = 0;
  // A stretched plain copy.
  virtual void Blit(eng::RenderTexture source, eng::RenderTexture destination) = 0;
  // A pass through the material's shader.
  virtual void Blit(eng::RenderTexture source, eng::RenderTexture destination, const eng::Material& material) = 0;
  // The shader of a content file ("shaders/vignette.frag"), or null when it cannot be read.
  // Shaders live as long as the renderer that loaded them.
  virtual const eng::Shader* LoadShader(const std::string& name) = 0;
  // Whether the quality in force lets the blur run (the vignette always may).
  virtual bool BlurAllowed() const { return true; }
};
