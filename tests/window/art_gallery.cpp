// Draws every mesh of the art library in a row, seen from the front and from above the
// shoulder, into PNG files: the picture a reviewer looks at when the art changes.
//   art_gallery OUT_PREFIX [mesh...]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/art/library.h"
#include "engine/core/engine.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/window.h"

// Returns 2 without an output prefix, 3 when the window or the renderer cannot start, and 1 at the
// first picture that cannot be written, leaving the later ones undone.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: art_gallery OUT_PREFIX [mesh...]\n");
    return 2;
  }
  std::vector<std::string> names;
  for (int i = 2; i < argc; ++i) names.push_back(argv[i]);
  if (names.empty())
    names = {"barong", "celuluk", "villager", "coin",   "gong_0",    "gong_1",  "gong_2",
             "gong_3", "gong_4",  "gong_5",   "gong_6", "barricade", "missile", "bullet"};
  sdlgl::Window window;
  sdlgl::WindowOptions wo;
  wo.width = 1200;
  wo.height = 700;
  wo.vsync = false;
  std::string why;
  if (!window.Open(wo, why)) {
    std::fprintf(stderr, "art_gallery: %s\n", why.c_str());
    return 3;
  }
  eng::Engine e;
  sdlgl::SceneRenderer scene;
  // After the window has opened, because GL calls need a current context.
  if (!scene.Init()) return 3;
  std::vector<eng::ObjectRef> objects;
  std::vector<std::pair<eng::Vec3, float>> frames;  // centre, radius
  for (const std::string& name : names) {
    auto o = e.NewObject(name);
    auto mesh = content::art::GetMesh(name);
    // The bounds start inside out, so the first vertex sets both corners.
    eng::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (auto& p : mesh->positions) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // Half the box's diagonal is the radius of a sphere around the whole mesh: a 2 by 2 by 1 box
    // has diagonal 3 and radius 1.5. The floor of 0.1 keeps the camera from closing in on a tiny
    // mesh.
    frames.push_back({(lo + hi) * 0.5f, std::max((hi - lo).Length() * 0.5f, 0.1f)});
    o->AddComponent<eng::Renderer>().mesh = mesh;
    o->SetActive(false);
    objects.push_back(o);
  }
  auto cam = e.NewObject("Camera");
  auto& c = cam->AddComponent<eng::Camera>();
  c.fieldOfView = 35;
  c.nearClipPlane = 0.05f;
  const int W = window.drawableWidth(), H = window.drawableHeight();
  // Rows round up: 14 meshes in 5 columns give (14 + 4) / 5 = 3 rows, the last one part empty.
  const int cols = 5, rows = (static_cast<int>(names.size()) + cols - 1) / cols;
  const int tw = W / cols, th = H / std::max(rows, 1);
  struct View {
    const char* suffix;
    float yaw, pitch;
  } views[] = {{"_front", 200, 14}, {"_back", 30, 20}};
  for (const View& v : views) {
    // A viewport does not limit a clear but the scissor does, so both are set for each tile and
    // the tiles already drawn survive.
    glEnable(GL_SCISSOR_TEST);
    for (size_t i = 0; i < names.size(); ++i) {
      for (auto& o : objects) o->SetActive(false);
      objects[i]->SetActive(true);
      const auto [centre, radius] = frames[i];
      const eng::Quat q = eng::Quat::Euler(v.pitch, v.yaw, 0);
      // Half the field of view is 17.5 degrees, whose tangent is about 0.315, so a radius of 1
      // puts the camera about 3.33 away. The factor 1.05 makes up for the sphere bulging towards
      // the camera.
      const float dist = radius / std::tan(c.fieldOfView * 0.5f * eng::kDeg2Rad) * 1.05f;
      cam->SetLocalPosition(centre - q * eng::Vec3::Forward() * dist);
      cam->SetLocalRotation(q);
      e.Tick(1.f / 60.f);
      // GL counts y from the bottom, so the first row goes at the top: with H 700 and th 233, rows
      // 0, 1 and 2 start at y 467, 234 and 1.
      const int x = static_cast<int>(i % cols) * tw, y = H - (static_cast<int>(i / cols) + 1) * th;
      glViewport(x, y, tw, th);
      glScissor(x, y, tw, th);
      sdlgl::SceneView view;
      sdlgl::CollectScene(e, view);
      sdlgl::DrawStats stats;
      scene.Draw(view, tw, th, 0.0, stats);
    }
    glDisable(GL_SCISSOR_TEST);
    const std::string path = std::string(argv[1]) + v.suffix + ".png";
    // Read before the swap, after which the back buffer's contents are undefined.
    if (!sdlgl::WritePng(path, W, H, window.ReadPixels())) return 1;
    window.Swap();
  }
  // The sprites on a sheet, over a dark and a light half so white and alpha both show.
  const std::vector<std::string> sprites = {
      "shield_green", "shield_blue", "life",   "panel",  "button", "slider_fill", "white",
      "gong_0",       "gong_1",      "gong_2", "gong_3", "gong_4", "gong_5",      "gong_6"};
  // Seven columns and two rows hold exactly the 14 sprites; a longer list needs a taller sheet, or
  // its writes run past the end.
  const int cell = 140, sw = cell * 7, sh = cell * 2;
  std::vector<uint8_t> sheet(static_cast<size_t>(sw) * sh * 4);
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) {
      uint8_t* d = &sheet[(static_cast<size_t>(y) * sw + x) * 4];
      const uint8_t g = (y % cell) < cell / 2 ? 40 : 200;
      d[0] = d[1] = d[2] = g;
      d[3] = 255;
    }
  for (size_t i = 0; i < sprites.size(); ++i) {
    auto sp = content::art::GetSprite(sprites[i]);
    // The pixels are drawn in the background, so rgba must not be read before this returns.
    sp->Wait();
    const int ox = static_cast<int>(i % 7) * cell + 6, oy = static_cast<int>(i / 7) * cell + 6;
    // A sprite is cut at 128 pixels, which with the margin of 6 on each side fills the 140 of a
    // cell.
    for (int y = 0; y < std::min(sp->height, cell - 12); ++y)
      for (int x = 0; x < std::min(sp->width, cell - 12); ++x) {
        const uint8_t* s0 = &sp->rgba[(static_cast<size_t>(y) * sp->width + x) * 4];
        uint8_t* d = &sheet[(static_cast<size_t>(oy + y) * sw + ox + x) * 4];
        // Blends by the sprite's alpha in whole numbers: white at alpha 128 over grey 40 gives
        // (32640 + 5080) / 255 = 147. The sheet's own alpha stays 255.
        for (int k = 0; k < 3; ++k)
          d[k] = static_cast<uint8_t>((s0[k] * s0[3] + d[k] * (255 - s0[3])) / 255);
      }
  }
  if (!sdlgl::WritePng(std::string(argv[1]) + "_sprites.png", sw, sh, sheet)) return 1;
  return 0;
}
