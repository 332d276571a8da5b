// Drawing of UI images (colour, sprite, nine-slice, fills) and labels from the layout's list.
#include "platform/render/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/Image.h"
#include "platform/TextLabel.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/WorldDrawOrder.h"
#include "platform/ui/Canvas.h"

namespace eng {
namespace {

// Walks the layout's draw list in order and submits each image as one quad or up to nine slices,
// and each label as one text, to the screen pass or to a world layer. Draw prepares the clip,
// DrawImage and DrawLabel work out geometry and style, and Submit chooses the pass for quads. The
// clip is state held by the renderer, so each screen item sets or clears it and the end of the
// list clears it again.
QuadFill FillOf(FillMethod m) {
  switch (m) {
    case FillMethod::Horizontal: return QuadFill::Horizontal;
    case FillMethod::Vertical: return QuadFill::Vertical;
    case FillMethod::Radial360: return QuadFill::Radial360;
    case FillMethod::None: break;
  }
  return QuadFill::None;
}

glm::vec3 Map(const glm::mat4& m, float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.f, 1.f)); }

// The world layer of a world canvas's graphic: flat canvases are floor decals.
WorldLayer LayerOf(const UiDrawItem& item, bool isText) {
  // An item without a canvas counts as one that does not face the camera.
  const Canvas* root = item.canvas ? item.canvas->rootCanvas() : nullptr;
  return WorldCanvasLayer(item.matrix, root && root->faceCamera, isText);
}

}  // namespace

void UiPainter::Draw(const std::vector<UiDrawItem>& items, Renderer& renderer, SpriteLibrary& sprites) {
  images = labels = 0;
  for (const UiDrawItem& item : items) {
    if (!item.worldSpace) {
      if (item.clipped) {
        // An empty clip means the masks hide the item entirely, so nothing is submitted.
        if (item.clip.width <= 0.f || item.clip.height <= 0.f) continue;
        renderer.SetScreenClip(ScreenRect{item.clip.x, item.clip.y, item.clip.width, item.clip.height});
      } else {
        renderer.ClearScreenClip();
      }
    }
    if (item.image)
      DrawImage(item, renderer, sprites);
    else if (item.label)
      DrawLabel(item, renderer);
  }
  renderer.ClearScreenClip();
}

void UiPainter::Submit(const UiDrawItem& item, const SpriteQuad& quad, Renderer& renderer) {
  if (item.worldSpace)
    renderer.DrawWorldQuad(quad, LayerOf(item, false));
  else
    renderer.DrawScreenQuad(quad);
}

void UiPainter::DrawImage(const UiDrawItem& item, Renderer& renderer, SpriteLibrary& sprites) {
  const Image& image = *item.image;
  // Leaving before the lookup means an invisible image is not counted and cannot trigger the
  // unknown-sprite warning.
  if (item.color.a <= 0.f || item.localRect.width <= 0.f || item.localRect.height <= 0.f) return;
  const SpriteInfo* sprite = image.sprite.empty() ? nullptr : sprites.Find(image.sprite);
  ++images;
  SpriteQuad quad;
  quad.color = item.color;
  if (sprite) quad.texture = sprite->texture;
  quad.fill = FillOf(image.fillMethod);
  quad.fillAmount = image.fillAmount;

  const UiRect& r = item.localRect;
  // A fill applies to a whole quad; on nine slices each piece would be filled separately. A sliced
  // sprite with a fill is therefore stretched whole.
  if (!sprite || !sprite->IsSliced() || quad.fill != QuadFill::None) {
    for (int i = 0; i < 4; ++i) quad.corners[i] = item.corners[i];
    Submit(item, quad, renderer);
    return;
  }

  // Nine slices: the corners keep their size (one sprite pixel per canvas unit, shrunk
  // together when the rectangle is too small), the edges and the middle stretch.
  const glm::vec4 b = sprite->border;  // left, bottom, right, top
  // Borders of 20 + 20 in a rectangle 30 wide give k = 0.75, so the corners become 15 wide and
  // just meet. The small minimum avoids dividing by zero when a pair of borders is zero.
  const float k = std::min({1.f, r.width / std::max(b.x + b.z, 1e-4f), r.height / std::max(b.y + b.w, 1e-4f)});
  const float w = static_cast<float>(sprite->width), h = static_cast<float>(sprite->height);
  const float xs[4] = {r.x, r.x + b.x * k, r.x + r.width - b.z * k, r.x + r.width};
  const float ys[4] = {r.y, r.y + b.y * k, r.y + r.height - b.w * k, r.y + r.height};
  // Texture positions use the borders without k, so a shrunken corner still shows its whole part
  // of the sprite.
  const float us[4] = {0.f, b.x / w, 1.f - b.z / w, 1.f};
  const float vs[4] = {1.f, 1.f - b.y / h, b.w / h, 0.f};  // v = 0 at the top row
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Slices without area are left out, such as the middle column when the corners meet.
      if (xs[i + 1] - xs[i] <= 1e-5f || ys[j + 1] - ys[j] <= 1e-5f) continue;
      // Corners run bottom left, top left, top right, bottom right.
      quad.corners[0] = Map(item.matrix, xs[i], ys[j]);
      quad.corners[1] = Map(item.matrix, xs[i], ys[j + 1]);
      quad.corners[2] = Map(item.matrix, xs[i + 1], ys[j + 1]);
      quad.corners[3] = Map(item.matrix, xs[i + 1], ys[j]);
      // vs falls as ys rises, so vs[j + 1] is the slice's top and goes first as the smaller v.
      quad.uv = glm::vec4(us[i], vs[j + 1], us[i + 1], vs[j]);
      Submit(item, quad, renderer);
    }
}

void UiPainter::DrawLabel(const UiDrawItem& item, Renderer& renderer) {
  const TextLabel& label = *item.label;
  if (label.text.empty() || item.color.a <= 0.f) return;
  ++labels;
  TextStyle style;
  style.face = label.bold ? FontFace::Bold : FontFace::Regular;
  style.size = label.fontSize * item.scale;
  style.color = item.color;
  style.align = label.align;
  style.verticalAlign = label.verticalAlign;
  style.outlineWidth = label.outlineWidth * item.scale;
  style.outlineColor = label.outlineColor;
  // The outline colour is read straight from the label, so the group's alpha is applied here.
  style.outlineColor.a *= item.groupAlpha;
  // Shrinking and wrapping exclude each other, as the fitting measures the text unwrapped.
  style.wrap = !label.shrinkToFit;
  // A shrinking label keeps its outline in proportion to its glyphs.
  auto fit = [&](float boxWidth) {
    if (!label.shrinkToFit || style.size <= 0.f) return;
    const float size = FitTextSize(renderer.Fonts(), label.text, style, boxWidth);
    // The outline goes first because the ratio needs the old size: from 32 to 16, an outline of 4
    // becomes 2.
    style.outlineWidth *= size / style.size;
    style.size = size;
  };
  if (!item.worldSpace) {
    const UiRect& p = item.pixelRect;
    fit(p.width);
    renderer.DrawScreenText(label.text, ScreenRect{p.x, p.y, p.width, p.height}, style);
    return;
  }
  // In the world: the text lies in the element's plane, its box the element's rectangle.
  const glm::vec3 right = glm::vec3(item.matrix[0]), up = glm::vec3(item.matrix[1]);
  // The lengths of the matrix axes are its scale. They are divided out of the rotation and
  // multiplied into the box below.
  const float sx = glm::length(right), sy = glm::length(up);
  if (sx <= 1e-8f || sy <= 1e-8f) return;
  const glm::vec3 forward = glm::cross(right / sx, up / sy);
  // Parallel axes have a zero cross product, which could not be normalised into a facing
  // direction.
  if (glm::dot(forward, forward) <= 1e-12f) return;
  WorldTextPlacement placement;
  placement.position = glm::vec3(item.matrix[3]);
  placement.billboard = false;
  placement.layer = LayerOf(item, true);
  placement.rotation = LookRotation(glm::normalize(forward), up / sy);
  placement.box = ScreenRect{item.localRect.x * sx, item.localRect.y * sy, item.localRect.width * sx,
                             item.localRect.height * sy};
  // The fit waits for the box because it needs the width after scaling.
  fit(placement.box.width);
  renderer.DrawWorldText(label.text, placement, style);
}

}  // namespace eng
