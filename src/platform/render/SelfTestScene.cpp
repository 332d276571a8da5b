// The renderer's self-test scene: a corner of a restaurant with a table, a counter and a guest.
#include "platform/render/SelfTestScene.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace eng {
namespace {

// Builds one fixed picture for checking the renderer and draws it. MakeSelfTestScene works out the
// camera, the colours and the points to probe, DrawSelfTestScene queues models and labels and
// renders one frame, and RenderSelfTestScene runs both in an offscreen window and saves the
// result. The banner and the world label are placed from the scene struct, but the crate and the
// floor are placed by literals in the draw code, so the probe points must be kept in step by hand.
glm::mat4 Trs(const glm::vec3& position, float yawDegrees, const glm::vec3& scale) {
  // The calls multiply on the right, so a vertex is scaled first, then turned about y, then moved.
  glm::mat4 m = glm::translate(glm::mat4(1.f), position);
  m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0.f, 1.f, 0.f));
  return glm::scale(m, scale);
}

Color Rgb(int r, int g, int b) { return Color(static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f, static_cast<float>(b) / 255.f, 1.f); }

}  // namespace

SelfTestScene MakeSelfTestScene(int width, int height) {
  SelfTestScene s;
  s.camera.pixelWidth = width;
  s.camera.pixelHeight = height;
  s.camera.fieldOfView = 40.f;
  s.camera.position = glm::vec3(0.f, 11.f, -9.f);
  // Reads the position, which therefore has to be set first. The view direction is (0, -11, 11.5),
  // about 44 degrees below the horizon.
  s.camera.rotation = LookRotation(glm::vec3(0.f, 0.f, 2.5f) - s.camera.position);
  s.camera.backgroundColor = Rgb(214, 230, 245);
  s.boxColor = Rgb(235, 72, 60);
  // Matches the crate in DrawSelfTestScene: centre height 0.6 plus half of the 1.2 height gives
  // 1.2. Move one and the other must follow.
  s.boxTop = glm::vec3(-1.6f, 1.2f, 0.4f);
  s.shadowedFloor = glm::vec3(-0.72f, 0.f, 0.75f);  // right of the crate, where its shadow falls
  s.litFloor = glm::vec3(0.8f, 0.f, -2.6f);
  // Half the width less half of 340 centres the banner. At 540 x 960 it spans x 100 to 440 and y
  // 840 to 920.
  s.bannerRect = ScreenRect{static_cast<float>(width) * 0.5f - 170.f, static_cast<float>(height) - 120.f, 340.f, 80.f};
  s.bannerColor = Rgb(255, 140, 40);
  s.headingColor = Color(1.f);
  s.worldLabelPosition = glm::vec3(1.6f, 2.6f, 2.f);
  s.worldLabelColor = Rgb(255, 214, 64);
  return s;
}

void DrawSelfTestScene(Renderer& r, const SelfTestScene& s) {
  const MeshId box = r.Primitive(PrimitiveShape::Box), cylinder = r.Primitive(PrimitiveShape::Cylinder);
  const MeshId sphere = r.Primitive(PrimitiveShape::Sphere), capsule = r.Primitive(PrimitiveShape::Capsule);
  const MeshId cone = r.Primitive(PrimitiveShape::Cone), torus = r.Primitive(PrimitiveShape::Torus);
  const MeshId plane = r.Primitive(PrimitiveShape::Plane);

  // Floor and a low wall at the back.
  r.Submit({plane, Trs({0.f, 0.f, 3.f}, 0.f, {30.f, 1.f, 30.f}), {}, Rgb(255, 228, 180), kDrawReceiveShadow});
  // Raised 0.005 above the floor, since two planes at one height would compete for the same depth
  // and flicker.
  r.Submit({plane, Trs({1.6f, 0.005f, 2.f}, 0.f, {4.2f, 1.f, 4.2f}), {}, Rgb(250, 200, 150), kDrawReceiveShadow});
  r.Submit({box, Trs({0.f, 0.6f, 9.f}, 0.f, {18.f, 1.2f, 0.6f}), {}, Rgb(130, 196, 230)});

  // The red crate.
  r.Submit({box, Trs({-1.6f, 0.6f, 0.4f}, 0.f, {1.2f, 1.2f, 1.2f}), {}, s.boxColor});

  // A round table with two stools and a plate of food.
  r.Submit({cylinder, Trs({1.6f, 0.95f, 2.f}, 0.f, {2.2f, 0.12f, 2.2f}), {}, Rgb(255, 255, 255)});
  r.Submit({cylinder, Trs({1.6f, 0.45f, 2.f}, 0.f, {0.25f, 0.9f, 0.25f}), {}, Rgb(120, 120, 140)});
  for (float dx : {-1.5f, 1.5f})
    r.Submit({cylinder, Trs({1.6f + dx, 0.3f, 2.f}, 0.f, {0.7f, 0.6f, 0.7f}), {}, Rgb(70, 150, 240)});
  r.Submit({cylinder, Trs({1.6f, 1.05f, 2.f}, 0.f, {0.8f, 0.06f, 0.8f}), {}, Rgb(250, 250, 250)});
  r.Submit({sphere, Trs({1.6f, 1.25f, 2.f}, 0.f, {0.45f, 0.32f, 0.45f}), {}, Rgb(240, 170, 60)});

  // A guest (capsule body, sphere head) and a potted tree.
  r.Submit({capsule, Trs({-2.4f, 0.8f, 3.6f}, 0.f, {0.7f, 0.8f, 0.7f}), {}, Rgb(150, 110, 230)});
  r.Submit({sphere, Trs({-2.4f, 1.95f, 3.6f}, 0.f, {0.55f, 0.55f, 0.55f}), {}, Rgb(255, 214, 170)});
  r.Submit({cylinder, Trs({-3.4f, 0.35f, 6.f}, 0.f, {0.8f, 0.7f, 0.8f}), {}, Rgb(200, 110, 70)});
  r.Submit({cone, Trs({-3.4f, 1.6f, 6.f}, 0.f, {1.3f, 1.8f, 1.3f}), {}, Rgb(80, 200, 110)});

  // A pick-up ring on the floor, and a counter along the right.
  r.Submit({torus, Trs({0.3f, 0.03f, -1.4f}, 0.f, {2.f, 0.4f, 2.f}), {}, Rgb(255, 255, 255), kDrawUnlit});
  r.Submit({box, Trs({4.6f, 0.55f, 6.f}, 0.f, {1.4f, 1.1f, 5.f}), {}, Rgb(255, 196, 70)});

  TextStyle worldStyle;
  worldStyle.face = FontFace::Bold;
  worldStyle.size = 0.8f;
  worldStyle.color = s.worldLabelColor;
  worldStyle.align = TextAlign::Center;
  worldStyle.verticalAlign = TextVerticalAlign::Middle;
  worldStyle.outlineWidth = 0.08f;
  worldStyle.outlineColor = Rgb(90, 50, 20);
  WorldTextPlacement placement;
  placement.position = s.worldLabelPosition;
  r.DrawWorldText("$25", placement, worldStyle);

  r.DrawScreenRect(s.bannerRect, s.bannerColor);
  TextStyle heading;
  heading.face = FontFace::Bold;
  heading.size = 46.f;
  heading.color = s.headingColor;
  heading.align = TextAlign::Center;
  heading.verticalAlign = TextVerticalAlign::Middle;
  heading.outlineWidth = 2.f;
  heading.outlineColor = Rgb(160, 70, 10);
  r.DrawScreenText("Restaurant", s.bannerRect, heading);

  TextStyle small;
  small.size = 26.f;
  small.color = Rgb(60, 70, 90);
  small.align = TextAlign::Center;
  small.verticalAlign = TextVerticalAlign::Bottom;
  // The rectangle has no height, so bottom alignment sets the text on y = 40, and the full screen
  // width centres it.
  r.DrawScreenText("Tap to serve the table", ScreenRect{0.f, 40.f, static_cast<float>(s.camera.pixelWidth), 0.f}, small);

  // Comes last, because the frame shows what was queued before it.
  r.RenderFrame(s.camera, s.light);
}

bool RenderSelfTestScene(const std::string& pngPath) {
  WindowDef def;
  def.mode = WindowMode::Offscreen;
  Window window;
  if (!window.Init(def)) return false;
  Renderer renderer;
  if (!renderer.Init(RendererDef{}, &window)) return false;
  // The size is taken from the renderer once it is up, so the camera and the banner fit the real
  // target.
  DrawSelfTestScene(renderer, MakeSelfTestScene(renderer.ScreenWidth(), renderer.ScreenHeight()));
  // The result is kept so that the renderer and then its window are shut down even when saving
  // fails.
  const bool ok = renderer.SaveScreenshotPNG(pngPath);
  renderer.Shutdown();
  window.Shutdown();
  return ok;
}

}  // namespace eng
