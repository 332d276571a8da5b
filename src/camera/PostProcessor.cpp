// The vignette and blur chain on the image hook, its materials and the vignette power drift.
#include "camera/PostProcessor.h"

#include <algorithm>

#include "camera/RendererImagePasses.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/render/RenderSystem.h"

namespace {

// Property ids, resolved once for every instance.
struct PropertyIds {
  int vignettePower = eng::Shader::PropertyToID("_VignettePower");
  int vignetteCenter = eng::Shader::PropertyToID("_VignetteCenter");
  int vignetteColor = eng::Shader::PropertyToID("_VignetteColor");
  int radius = eng::Shader::PropertyToID("_Radius");
  int dir = eng::Shader::PropertyToID("_Dir");
};

// The function-local static puts off resolving the ids until a pass first needs them; C++ runs
// that initialisation once.
const PropertyIds& Ids() {
  static const PropertyIds ids;
  return ids;
}

constexpr float kRandomInterval = 0.1f;  // seconds between two random offsets

// The component whose hook the current render system runs; only it takes the hook away.
const PostProcessor* g_hookOwner = nullptr;

}  // namespace

void PostProcessor::Describe(eng::TypeBuilder<PostProcessor>& t) {
  using P = PostProcessor;
  t.Field("VignetteEnabled", &P::VignetteEnabled)
      .Field("VignettePower", &P::VignettePower)
      .Field("targetVignettePower", &P::targetVignettePower)
      .Field("vignetteSmoothSpeed", &P::vignetteSmoothSpeed)
      .Field("powerVariationEnabled", &P::powerVariationEnabled)
      .Field("VignetteCenter", &P::VignetteCenter)
      .Field("VignetteColor", &P::VignetteColor)
      .Field("VignetteShader", &P::VignetteShader)
      .Field("BlurEnabled", &P::BlurEnabled)
      .Field("BlurRadius", &P::BlurRadius)
      .Field("BlurTextureResolutionDivider", &P::BlurTextureResolutionDivider)
      .Field("BlurShader", &P::BlurShader)
      .Op("SetVignetteSmoothSpeed", &P::SetVignetteSmoothSpeed)
      .Op("SetVignettePowerTarget", &P::SetVignettePowerTarget)
      .Op("ActivePowerVariation", &P::ActivePowerVariation);
}

// With no render system up yet nothing is attached here, and OnLateFrame attaches once there is
// one.
void PostProcessor::OnEnable() {
  if (eng::RenderSystem* system = eng::RenderSystem::Current()) AttachTo(*system);
}

// The hook goes first, so that it is no longer installed when the materials it draws with are
// destroyed.
void PostProcessor::OnDisable() {
  Detach();
  DestroyMaterials();
}

// Comparing against attached_ each frame catches a render system that was replaced while the
// component stayed enabled.
void PostProcessor::OnLateFrame() {
  eng::RenderSystem* system = eng::RenderSystem::Current();
  if (system && system != attached_) AttachTo(*system);
}

void PostProcessor::AttachTo(eng::RenderSystem& system) {
  if (attached_ && attached_ != &system) DestroyMaterials();  // they refer to the old renderer's shaders
  attached_ = &system;
  // Taking ownership here means that a component attached earlier leaves this hook alone when it
  // detaches later.
  g_hookOwner = this;
  eng::Ref<PostProcessor> self = this;
  eng::Renderer* renderer = &system.renderer();
  // The hook captures a Ref instead of a bare this, so it can tell when the component is gone. In
  // that case, or when the component is inactive, it still copies the picture, because the
  // destination has to be filled either way.
  system.renderer().SetImageHook([self, renderer](eng::RenderTexture source, eng::RenderTexture destination) {
    RendererImagePasses passes(*renderer);
    if (PostProcessor* p = self.Get(); p && p->isActiveAndEnabled())
      p->OnRenderImage(passes, source, destination);
    else
      passes.Blit(source, destination);
  });
}

void PostProcessor::Detach() {
  // Only a render system that is still up, and still runs this component's hook, is touched.
  if (attached_ && attached_ == eng::RenderSystem::Current() && g_hookOwner == this) {
    attached_->renderer().SetImageHook(nullptr);
    g_hookOwner = nullptr;
  }
  attached_ = nullptr;
}

// Materials owns the objects, so both Cur pointers would dangle after the clear and are nulled
// with it. Resetting the missing flags lets a shader that failed be asked for again.
void PostProcessor::DestroyMaterials() {
  Materials.clear();
  CurVignetteMaterial = nullptr;
  CurBlurMaterial = nullptr;
  vignetteShaderMissing_ = false;
  blurShaderMissing_ = false;
}

void PostProcessor::OnFrame() {
  const float dt = eng::Time::deltaTime();
  currentTime += dt;
  // currentTime starts at infinity, so the first frame draws an offset at once instead of waiting
  // out the interval.
  if (currentTime > kRandomInterval) {
    currentTime = 0.f;
    // Maps 0..1 to -0.5..0.5: a value of 0.75 becomes 0.25.
    randomNumber = (2.f * eng::Random::value() - 1.f) * 0.5f;
  }
  float target = targetVignettePower;
  if (powerVariationEnabled) target += randomNumber;
  // The offset can push the target out of range: 0.8 plus 0.4 is held at 1.
  target = std::clamp(target, 0.f, 1.f);
  // Covers a share of the remaining gap: 0.02 s at speed 5 closes a tenth of it. Holding the share
  // at 1 keeps a long frame from overshooting the target.
  VignettePower += (target - VignettePower) * std::clamp(dt * vignetteSmoothSpeed, 0.f, 1.f);
}

// current and shaderMissing refer to the caller's own fields, so the result of the first request
// is kept for later frames. Once current is set, a changed shaderName has no effect until
// DestroyMaterials runs. An empty name counts as a shader that failed to load.
eng::Material* PostProcessor::MaterialFor(ImageEffectPasses& passes, const std::string& shaderName,
                                          eng::Material*& current, bool& shaderMissing) {
  if (current) return current;
  if (shaderMissing) return nullptr;
  const eng::Shader* shader = shaderName.empty() ? nullptr : passes.LoadShader(shaderName);
  if (!shader) {
    shaderMissing = true;
    return nullptr;
  }
  // Each material sits behind a unique_ptr, so the raw pointer kept in current stays valid when
  // the vector grows.
  Materials.push_back(std::make_unique<eng::Material>(shader));
  current = Materials.back().get();
  return current;
}

void PostProcessor::OnRenderImage(ImageEffectPasses& passes, eng::RenderTexture source,
                                  eng::RenderTexture destination) {
  eng::RenderTexture current = source;
  const bool blur = BlurEnabled && BlurRadius > 0.f && passes.BlurAllowed();
  if (VignetteEnabled && !blur) {  // straight into the picture: no temporary target
    VignettePass(passes, source, destination);
    return;
  }
  // Reached with the vignette on only when a blur follows, so its result goes to a full-size
  // temporary for the blur to read.
  if (VignetteEnabled) {
    const eng::RenderTexture v = passes.GetTemporary(source.width, source.height);
    VignettePass(passes, source, v);
    current = v;
  }
  if (blur) {
    // Written back to the field. A divider below 1 would enlarge the targets, and 0 would divide
    // by zero.
    BlurTextureResolutionDivider = std::max(1.f, BlurTextureResolutionDivider);
    BlurRadius = std::max(0.f, BlurRadius);
    // The cast drops the fraction: a width of 1081 with divider 2 gives 540.
    const int width = static_cast<int>(static_cast<float>(current.width) / BlurTextureResolutionDivider);
    const int height = static_cast<int>(static_cast<float>(current.height) / BlurTextureResolutionDivider);
    const eng::RenderTexture h = passes.GetTemporary(width, height);
    const eng::RenderTexture w = passes.GetTemporary(width, height);
    // The result lands in h, and BlurPasses releases w itself. The vignette's temporary can be
    // released only after this call, since the first blur pass reads it.
    BlurPasses(passes, source, current, w, h);
    if (current != source) passes.ReleaseTemporary(current);
    current = h;
  }
  passes.Blit(current, destination);
  // With neither effect on, current is still the source, which belongs to the caller and must not
  // be released.
  if (current != source) passes.ReleaseTemporary(current);
}

void PostProcessor::VignettePass(ImageEffectPasses& passes, eng::RenderTexture from, eng::RenderTexture to) {
  eng::Material* material = MaterialFor(passes, VignetteShader, CurVignetteMaterial, vignetteShaderMissing_);
  if (!material) {
    passes.Blit(from, to);
    eng::Log::Error("Vignette shader missing");
    return;
  }
  const PropertyIds& ids = Ids();
  // The values are sent on every pass, so a change to the fields or the drifting power shows in
  // the next picture.
  material->SetFloat(ids.vignettePower, VignettePower);
  material->SetVector(ids.vignetteCenter, glm::vec4(VignetteCenter, 0.f, 0.f));
  material->SetColor(ids.vignetteColor, VignetteColor);
  passes.Blit(from, to, *material);
}

void PostProcessor::BlurPasses(ImageEffectPasses& passes, eng::RenderTexture source, eng::RenderTexture from,
                               eng::RenderTexture through, eng::RenderTexture to) {
  if (eng::Material* material = MaterialFor(passes, BlurShader, CurBlurMaterial, blurShaderMissing_)) {
    const PropertyIds& ids = Ids();
    material->SetVector(ids.dir, glm::vec4(0.f, 1.f, 0.f, 0.f));
    material->SetFloat(ids.radius, BlurRadius);
    passes.Blit(from, through, *material);
    // One material serves both passes, so the vertical one has to be drawn before the direction is
    // switched to horizontal.
    material->SetVector(ids.dir, glm::vec4(1.f, 0.f, 0.f, 0.f));
    passes.Blit(through, to, *material);
  } else {
    passes.Blit(from, to);
    eng::Log::Error("Blur shader missing");
  }
  // The fallback copy goes straight to the target and leaves this one unused, but it was still
  // taken and has to be given back.
  if (through != source) passes.ReleaseTemporary(through);
}
