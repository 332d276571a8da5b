// The built-in sprites, painted from flat shapes: every icon is a few anti-aliased shapes in
// a -1..1 drawing square (y up).
#include "platform/render/SpriteArt.h"

#include <cmath>

#include "platform/render/Font.h"

namespace eng {
namespace {

using glm::vec2;

// Turns a sprite name into a painted picture. A constant table pairs each name with a painter
// function; DrawBuiltInSprite finds the name and runs its painter, while BuiltInSpriteNames lists
// the names in table order. Each painter makes its own canvas, lays shapes on it one over another,
// so that later fills cover earlier ones, and returns the finished bitmap. Painters share no
// changing state and can run in any order.
Color Rgb(int r, int g, int b, float a = 1.f) {
  return Color(static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f, static_cast<float>(b) / 255.f, a);
}
const Color kWhite(1.f);

SpriteBitmap Circle() {
  SpritePainter p(256, 256);
  p.Fill(sdf::Circle({0.f, 0.f}, 0.97f), kWhite);
  return p.Finish();
}

SpriteBitmap RingSprite() {
  SpritePainter p(256, 256);
  // The second number is half the band's width: 0.86 + 0.11 puts the outer edge at 0.97, the same
  // as the plain circle.
  p.Fill(sdf::Ring({0.f, 0.f}, 0.86f, 0.11f), kWhite);
  return p.Finish();
}

// A 96 x 96 rounded rectangle whose corners fit in its 40-pixel borders.
SpriteBitmap Rounded() {
  SpritePainter p(96, 96);
  // One pixel of margin plus a 36-pixel corner takes 37 pixels, which stays inside the 40-pixel
  // border given to Finish, so stretching the middle leaves the curves alone.
  const float radius = 36.f * p.Pixel();
  p.Fill(sdf::Box({0.f, 0.f}, {1.f - p.Pixel(), 1.f - p.Pixel()}, radius), kWhite);
  return p.Finish(glm::vec4(40.f));
}

SpriteBitmap Arrow() {
  SpritePainter p(128, 128);
  const Sdf head = sdf::Polygon({{-0.78f, 0.02f}, {0.f, 0.86f}, {0.78f, 0.02f}});
  // Spans y from -0.9 to 0.06, a little past the head's base at 0.02, so the two parts join
  // without a gap.
  const Sdf shaft = sdf::Box({0.f, -0.42f}, {0.27f, 0.48f});
  p.Fill(sdf::Grow(sdf::Union(sdf::Grow(head, -0.06f), sdf::Grow(shaft, -0.06f)), 0.06f), kWhite);
  return p.Finish();
}

SpriteBitmap Lock() {
  SpritePainter p(128, 128);
  // A half-plane keeps what lies to the left of its direction. Pointing along +x it keeps the
  // upper half of the ring.
  const Sdf arch = sdf::Intersect(sdf::Ring({0.f, 0.28f}, 0.42f, 0.11f), sdf::HalfPlane({0.f, 0.28f}, {1.f, 0.f}));
  // The legs are as wide as the ring's band and rise to 0.3, just past the arch's lower edge at
  // 0.28. Their feet at -0.06 are hidden by the body, whose top is at 0.08.
  const Sdf legs = sdf::Union(sdf::Box({-0.42f, 0.12f}, {0.11f, 0.18f}), sdf::Box({0.42f, 0.12f}, {0.11f, 0.18f}));
  p.Fill(sdf::Union(arch, legs), kWhite);
  p.Fill(sdf::Box({0.f, -0.42f}, {0.7f, 0.5f}, 0.16f), kWhite);
  // The keyhole removes paint already laid down, so it has to follow the body.
  p.Cut(sdf::Union(sdf::Circle({0.f, -0.32f}, 0.13f), sdf::Box({0.f, -0.5f}, {0.055f, 0.18f}, 0.05f)));
  return p.Finish();
}

SpriteBitmap Gear() {
  SpritePainter p(128, 128);
  Sdf gear = sdf::Circle({0.f, 0.f}, 0.64f);
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 45.f;
    const vec2 dir(std::cos(glm::radians(a)), std::sin(glm::radians(a)));
    // Each tooth is turned to point outwards and reaches from 0.54 to 0.94 along its direction, so
    // its root sinks into the disc of radius 0.64.
    gear = sdf::Union(std::move(gear), sdf::Box(dir * 0.74f, {0.2f, 0.15f}, 0.05f, a));
  }
  // The hole is taken out after all teeth are joined, so it goes through the whole shape.
  p.Fill(sdf::Subtract(std::move(gear), sdf::Circle({0.f, 0.f}, 0.28f)), kWhite);
  return p.Finish();
}

// Shared by both speaker icons, so the body stays in place when the UI swaps one for the other.
// Its right edge is at 0.08 + 0.03 = 0.11, and the waves or the cross must start beyond that.
Sdf SpeakerBody() {
  return sdf::Grow(sdf::Union(sdf::Box({-0.55f, 0.f}, {0.2f, 0.24f}),
                              sdf::Polygon({{-0.45f, 0.24f}, {0.08f, 0.64f}, {0.08f, -0.64f}, {-0.45f, -0.24f}})),
                   0.03f);
}

SpriteBitmap Speaker() {
  SpritePainter p(128, 128);
  p.Fill(SpeakerBody(), kWhite);
  // The two half-planes leave a wedge that opens to the right from (0.1, 0), about 51 degrees
  // either way, which cuts the full rings down to sound waves.
  const Sdf wedge = sdf::Intersect(sdf::HalfPlane({0.1f, 0.f}, {-0.62f, -0.78f}), sdf::HalfPlane({0.1f, 0.f}, {0.62f, -0.78f}));
  for (float r : {0.36f, 0.64f})
    p.Fill(sdf::Intersect(sdf::Ring({0.1f, 0.f}, r, 0.075f), wedge), kWhite);
  return p.Finish();
}

SpriteBitmap SpeakerOff() {
  SpritePainter p(128, 128);
  p.Fill(SpeakerBody(), kWhite);
  p.Fill(sdf::Segment({0.34f, -0.26f}, {0.86f, 0.26f}, 0.085f), kWhite);
  p.Fill(sdf::Segment({0.34f, 0.26f}, {0.86f, -0.26f}, 0.085f), kWhite);
  return p.Finish();
}

SpriteBitmap Vibrate() {
  SpritePainter p(128, 128);
  p.Fill(sdf::Subtract(sdf::Box({0.f, 0.f}, {0.34f, 0.62f}, 0.12f), sdf::Box({0.f, 0.02f}, {0.22f, 0.44f}, 0.04f)), kWhite);
  p.Fill(sdf::Circle({0.f, -0.52f}, 0.045f), kWhite);
  for (float side : {-1.f, 1.f}) {
    // Offsets are multiplied by side as well, so the left marks mirror the right ones: the zigzag
    // runs between x 0.56 and 0.66, or -0.56 and -0.66.
    const float x = side * 0.56f;
    p.Fill(sdf::Segment({x, 0.3f}, {x + side * 0.1f, 0.12f}, 0.05f), kWhite);
    p.Fill(sdf::Segment({x + side * 0.1f, 0.12f}, {x, -0.06f}, 0.05f), kWhite);
    p.Fill(sdf::Segment({x, -0.06f}, {x + side * 0.1f, -0.24f}, 0.05f), kWhite);
    const float x2 = side * 0.8f;
    p.Fill(sdf::Segment({x2, 0.2f}, {x2, -0.14f}, 0.05f), kWhite);
  }
  return p.Finish();
}

SpriteBitmap JoystickBase() {
  SpritePainter p(256, 256);
  p.Fill(sdf::Circle({0.f, 0.f}, 0.95f), Color(1.f, 1.f, 1.f, 0.22f));
  // The band covers 0.86 to 0.96 and so hides the rim of the faint disc, which ends at 0.95.
  p.Fill(sdf::Ring({0.f, 0.f}, 0.91f, 0.05f), Color(1.f, 1.f, 1.f, 0.9f));
  return p.Finish();
}

SpriteBitmap JoystickHandle() {
  SpritePainter p(128, 128);
  p.Fill(sdf::Circle({0.f, 0.f}, 0.95f), Rgb(236, 240, 246));
  // Smaller and shifted up, it leaves a grey rim of 0.05 at the top and 0.21 at the bottom, which
  // reads as shading.
  p.Fill(sdf::Circle({0.f, 0.08f}, 0.82f), kWhite);
  return p.Finish();
}

SpriteBitmap Burger() {
  SpritePainter p(128, 128);
  const Color bun = Rgb(246, 164, 62), bunDark = Rgb(226, 136, 44), seed = Rgb(255, 243, 214);
  // Bottom bun, patty, cheese, lettuce, top bun: painted bottom to top.
  p.Fill(sdf::Box({0.f, -0.6f}, {0.8f, 0.17f}, 0.16f), bunDark);
  p.Fill(sdf::Box({0.f, -0.3f}, {0.88f, 0.15f}, 0.14f), Rgb(124, 70, 42));
  Sdf cheese = sdf::Box({0.f, -0.12f}, {0.84f, 0.05f}, 0.03f);
  // Each triangle hangs from the slice down to -0.34, over the patty painted before it.
  for (float x : {-0.5f, 0.1f, 0.55f})
    cheese = sdf::Union(std::move(cheese), sdf::Polygon({{x - 0.16f, -0.12f}, {x + 0.16f, -0.12f}, {x, -0.34f}}));
  p.Fill(sdf::Grow(std::move(cheese), 0.015f), Rgb(255, 204, 48));
  Sdf lettuce = sdf::Box({0.f, 0.02f}, {0.9f, 0.07f}, 0.05f);
  // Centres run from -0.78 to 0.78 in steps of 0.26, giving an even, scalloped lower edge.
  for (int i = 0; i < 7; ++i)
    lettuce = sdf::Union(std::move(lettuce), sdf::Circle({-0.78f + static_cast<float>(i) * 0.26f, -0.04f}, 0.1f));
  p.Fill(lettuce, Rgb(112, 204, 84));
  const Sdf dome = sdf::Intersect(sdf::Ellipse({0.f, 0.1f}, {0.88f, 0.72f}), sdf::HalfPlane({0.f, 0.1f}, {1.f, 0.f}));
  p.Fill(sdf::Union(dome, sdf::Box({0.f, 0.15f}, {0.88f, 0.07f}, 0.06f)), bun);
  // Clipped to an ellipse smaller than the dome, so the highlight cannot spill over the bun's
  // edge.
  p.Fill(sdf::Intersect(sdf::Ellipse({-0.18f, 0.45f}, {0.42f, 0.22f}), sdf::Ellipse({0.f, 0.1f}, {0.8f, 0.64f})),
         Rgb(255, 196, 110));
  const vec2 seeds[] = {{-0.45f, 0.42f}, {-0.1f, 0.6f}, {0.28f, 0.5f}, {0.52f, 0.3f}, {0.02f, 0.32f}, {-0.6f, 0.22f}};
  // The angles repeat as -30, 0 and 30 degrees, so neighbouring seeds do not line up.
  for (int i = 0; i < 6; ++i)
    p.Fill(sdf::Box(seeds[i], {0.065f, 0.03f}, 0.03f, static_cast<float>(i % 3) * 30.f - 30.f), seed);
  return p.Finish();
}

SpriteBitmap Broccoli() {
  SpritePainter p(128, 128);
  p.Fill(sdf::Grow(sdf::Polygon({{-0.2f, -0.9f}, {0.2f, -0.9f}, {0.34f, 0.05f}, {-0.34f, 0.05f}}), 0.04f), Rgb(170, 222, 116));
  p.Fill(sdf::Segment({0.1f, -0.3f}, {0.42f, 0.02f}, 0.08f), Rgb(170, 222, 116));
  const Color dark = Rgb(58, 156, 72), mid = Rgb(78, 184, 84), light = Rgb(118, 208, 104);
  const struct {
    vec2 c;
    float r;
  } florets[] = {{{-0.5f, 0.14f}, 0.36f}, {{0.52f, 0.16f}, 0.36f}, {{-0.22f, 0.5f}, 0.4f}, {{0.26f, 0.52f}, 0.4f},
                 {{0.02f, 0.2f}, 0.36f}};
  // One pass per shade over all florets. Finishing them one by one would let a later dark circle
  // cover the lighter spots of its neighbour.
  for (const auto& f : florets) p.Fill(sdf::Circle(f.c, f.r), dark);
  for (const auto& f : florets) p.Fill(sdf::Circle(f.c + vec2(-0.05f, 0.05f), f.r * 0.8f), mid);
  for (const auto& f : florets) p.Fill(sdf::Circle(f.c + vec2(-0.12f, 0.12f), f.r * 0.32f), light);
  return p.Finish();
}

SpriteBitmap Pizza() {
  SpritePainter p(128, 128);
  // A whole pie seen from above: crust, sauce rim, cheese, pepperoni and basil.
  p.Fill(sdf::Circle({0.f, 0.f}, 0.94f), Rgb(222, 150, 70));
  p.Fill(sdf::Circle({0.f, 0.f}, 0.8f), Rgb(214, 64, 44));
  p.Fill(sdf::Grow(sdf::Circle({0.f, 0.f}, 0.68f), 0.02f), Rgb(255, 212, 92));
  // Three cuts of length about 0.8, some 120 degrees apart, ending at the edge of the sauce. The
  // toppings are painted later and lie across them.
  const vec2 slices[] = {{0.f, 0.8f}, {0.69f, -0.4f}, {-0.69f, -0.4f}};
  for (const vec2& end : slices) p.Fill(sdf::Segment({0.f, 0.f}, end, 0.018f), Rgb(236, 176, 70));
  const vec2 pepperoni[] = {{-0.3f, 0.36f}, {0.34f, 0.3f}, {0.02f, -0.44f}, {-0.42f, -0.12f}, {0.42f, -0.2f}};
  for (const vec2& c : pepperoni) {
    p.Fill(sdf::Circle(c, 0.14f), Rgb(190, 44, 40));
    p.Fill(sdf::Circle(c + vec2(-0.04f, 0.04f), 0.05f), Rgb(226, 92, 72));
  }
  p.Fill(sdf::Ellipse({0.06f, 0.08f}, {0.14f, 0.07f}), Rgb(72, 168, 78));
  p.Fill(sdf::Ellipse({-0.1f, -0.2f}, {0.07f, 0.12f}), Rgb(72, 168, 78));
  return p.Finish();
}

SpriteBitmap Fish() {
  SpritePainter p(128, 128);
  // A grilled fish on its side, head to the left.
  const Color skin = Rgb(96, 170, 226), belly = Rgb(186, 226, 250), dark = Rgb(52, 112, 176);
  // The tail goes first: its tip at x 0.5 is covered by the body, which reaches to 0.58.
  p.Fill(sdf::Grow(sdf::Polygon({{0.5f, 0.f}, {0.92f, 0.42f}, {0.92f, -0.42f}}), 0.05f), dark);
  p.Fill(sdf::Ellipse({-0.12f, 0.f}, {0.7f, 0.4f}), skin);
  // Pointing along -x, the half-plane keeps the part below y = -0.06, and the smaller ellipse
  // leaves a rim of skin around the belly.
  p.Fill(sdf::Intersect(sdf::Ellipse({-0.12f, 0.f}, {0.62f, 0.32f}), sdf::HalfPlane({0.f, -0.06f}, {-1.f, 0.f})),
         belly);
  p.Fill(sdf::Grow(sdf::Polygon({{-0.2f, 0.34f}, {0.18f, 0.34f}, {0.02f, 0.56f}}), 0.03f), dark);
  for (float x : {-0.02f, 0.16f, 0.34f}) p.Fill(sdf::Segment({x, 0.2f}, {x - 0.12f, -0.12f}, 0.035f), Rgb(70, 98, 150));
  p.Fill(sdf::Circle({-0.52f, 0.08f}, 0.1f), kWhite);
  p.Fill(sdf::Circle({-0.54f, 0.08f}, 0.05f), Rgb(30, 40, 60));
  p.Fill(sdf::Segment({-0.36f, 0.2f}, {-0.36f, -0.16f}, 0.025f), dark);
  return p.Finish();
}

SpriteBitmap Note() {
  SpritePainter p(128, 128);
  const Color paper = Rgb(104, 196, 104), edge = Rgb(70, 160, 80), ink = Rgb(44, 128, 60);
  p.Fill(sdf::Box({0.f, 0.f}, {0.96f, 0.58f}, 0.1f), edge);
  p.Fill(sdf::Box({0.f, 0.f}, {0.86f, 0.48f}, 0.06f), paper);
  p.Fill(sdf::Ring({0.f, 0.f}, 0.34f, 0.035f), ink);
  for (float sx : {-1.f, 1.f})
    for (float sy : {-1.f, 1.f}) p.Fill(sdf::Circle({sx * 0.66f, sy * 0.28f}, 0.075f), Rgb(150, 222, 140));
  // Without a usable glyph a plain disc takes its place, so the note still has a mark. The font
  // file affects this picture, which is why ArtKey in the sprite cache hashes the same path.
  if (!p.Glyph(FontLibrary::DefaultPath(FontFace::Bold), '$', {0.f, 0.f}, 0.48f, ink))
    p.Fill(sdf::Circle({0.f, 0.f}, 0.18f), ink);
  return p.Finish();
}

struct Entry {
  const char* name;
  SpriteBitmap (*draw)();
};

// A new sprite needs an entry here to be listed and drawn. The order matters too: ReadPainted
// accepts a cache file only if its names match these one for one.
const Entry kSprites[] = {
    {"burger", Burger},     {"broccoli", Broccoli},         {"note", Note},
    {"pizza", Pizza},       {"fish", Fish},
    {"lock", Lock},         {"arrow", Arrow},               {"gear", Gear},
    {"circle", Circle},     {"ring", RingSprite},           {"rounded", Rounded},
    {"joystick_base", JoystickBase}, {"joystick_handle", JoystickHandle},
    {"speaker", Speaker},   {"speaker_off", SpeakerOff},    {"vibrate", Vibrate},
};

}  // namespace

const std::vector<std::string>& BuiltInSpriteNames() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const Entry& e : kSprites) v.emplace_back(e.name);
    return v;
  }();
  return names;
}

// Searches the table in order and compares the text of the names, case included. For an unknown
// name out is left as it was.
bool DrawBuiltInSprite(std::string_view name, SpriteBitmap& out) {
  for (const Entry& e : kSprites)
    if (name == e.name) {
      out = e.draw();
      return true;
    }
  return false;
}

}  // namespace eng
