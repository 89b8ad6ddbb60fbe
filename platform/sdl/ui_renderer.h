#pragma once
// Draws the interface: images with their sprites and colours, sliders, buttons in their
// states and text, all from one texture atlas (sprites and the font's glyphs) in one
// draw call per frame.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "platform/sdl/font.h"
#include "platform/sdl/gl.h"

namespace sdlgl {

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // fontPath empty: text is not drawn (logged once).
  bool Init(const std::string& fontPath);
  void Draw(int width, int height, int& drawCalls);

 private:
  struct Region {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int w = 0, h = 0;
  };
  struct Vertex {
    float x, y, u, v;
    uint8_t c[4];
  };
  bool Place(int w, int h, int& x, int& y);
  const Region* SpriteRegion(const eng::SpriteRef& s);
  void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
            eng::Color c);
  void SpriteQuad(const eng::Rect& r, const eng::Sprite* sprite, const Region& reg, float scale,
                  eng::Color c);
  void DrawText(const eng::Text& t, const eng::Rect& r, float scale);

  GLuint program_ = 0, vao_ = 0, vbo_ = 0, atlas_ = 0;
  GLint uScreen_ = -1, uAtlas_ = -1;
  size_t vboCapacity_ = 0;
  int atlasSize_ = 2048;
  std::vector<uint8_t> clear_;  // zeros for a place being taken
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  Region white_;
  struct CachedSprite {
    eng::SpriteRef keep;
    Region region;
    bool placed = false;
  };
  std::unordered_map<const eng::Sprite*, CachedSprite> sprites_;
  std::unique_ptr<Font> font_;
  int fontX_ = 0, fontY_ = 0;
  std::vector<Vertex> verts_;
};

}  // namespace sdlgl
