// A small fixed scene that exercises the renderer (lit floor, models with shadows, labels),
// for the render test and for a quick screenshot of a machine's rendering.
#pragma once

#include <string>

#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"

namespace eng {

class Renderer;

// The scene's camera, light, and the places a picture check looks at.
struct SelfTestScene {
  CameraParams camera;
  LightParams light;
  glm::vec3 boxTop{0.f};          // centre of the red box's (sunlit) top face
  Color boxColor{0.f};
  glm::vec3 litFloor{0.f};        // open floor in full sun
  glm::vec3 shadowedFloor{0.f};   // floor inside the red box's shadow
  ScreenRect bannerRect;          // the screen banner behind the heading
  Color bannerColor{0.f};
  Color headingColor{0.f};        // the heading's glyphs, inside bannerRect
  glm::vec3 worldLabelPosition{0.f};
  Color worldLabelColor{0.f};
};

SelfTestScene MakeSelfTestScene(int width, int height);
// Submits the scene and renders one frame.
void DrawSelfTestScene(Renderer& renderer, const SelfTestScene& scene);
// Opens an offscreen context, renders the scene at 540x960 and writes it as PNG. False
// (logged) when no GPU context can be made or the file cannot be written.
bool RenderSelfTestScene(const std::string& pngPath);

}  // namespace eng
