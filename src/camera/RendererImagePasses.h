// Image-effect passes on the platform renderer.
#pragma once

#include <string>

#include "camera/ImageEffectPasses.h"
#include "platform/render/Renderer.h"

// Forwards to a renderer; cheap to make on the stack inside the image hook. Shader names
// are content paths, looked up under the content folder.
class RendererImagePasses : public ImageEffectPasses {
 public:
  explicit RendererImagePasses(eng::Renderer& renderer) : renderer_(renderer) {}

  // The folder shader names are relative to ("content" unless the application sets it).
  static void SetContentFolder(const std::string& folder);
  static const std::string& ContentFolder();

  eng::RenderTexture GetTemporary(int width, int height) override { return renderer_.GetTemporary(width, height); }
  void ReleaseTemporary(eng::RenderTexture texture) override { renderer_.ReleaseTemporary(texture); }
  void Blit(eng::RenderTexture source, eng::RenderTexture destination) override { renderer_.Blit(source, destination); }
  void Blit(eng::RenderTexture source, eng::RenderTexture destination, const eng::Material& material) override {
    renderer_.Blit(source, destination, material);
  }
  const eng::Shader* LoadShader(const std::string& name) override;
  bool BlurAllowed() const override { return renderer_.Quality().imageBlur; }

 private:
  eng::Renderer& renderer_;
};
