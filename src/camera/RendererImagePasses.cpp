// Image-effect passes on the platform renderer; shader names resolved under the content folder.
#include "camera/RendererImagePasses.h"

namespace {
std::string& Folder() {
  static std::string folder = "content";
  return folder;
}
}  // namespace

void RendererImagePasses::SetContentFolder(const std::string& folder) { Folder() = folder; }

const std::string& RendererImagePasses::ContentFolder() { return Folder(); }

const eng::Shader* RendererImagePasses::LoadShader(const std::string& name) {
  if (name.empty()) return nullptr;
  if (name.front() == '/' || Folder().empty()) return renderer_.LoadShader(name);
  return renderer_.LoadShader(Folder() + "/" + name);
}
