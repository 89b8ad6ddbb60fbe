#pragma once
// Draws the interface: images with their sprites and colours, sliders, buttons in their
// states and text. Sprites and the font's glyphs come from one texture atlas; plain
// colour needs no texture, and goes in draws of its own (a few a frame).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "platform/sdl/atlas_layout.h"
#include "platform/sdl/font.h"
#include "platform/sdl/gl.h"
#include "platform/sdl/quad_runs.h"

namespace sdlgl {

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Without a font (or with fontPath empty or unusable) text is not drawn (logged once).
  bool Init(std::unique_ptr<Font> font);
  bool Init(const std::string& fontPath);
  // A screen drawn anew every frame: nothing to compare with.
  void Draw(int width, int height, int& drawCalls) {
    Build(width, height);
    Submit(drawCalls);
  }
  // Screen pixels, y up.
  struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
  };
  // Draw in two: the quads worked out, and whether they differ from the ones the last
  // Submit drew (or the screen's size, or the atlas); then drawn. `changed`, if given,
  // gets the part of the screen where the picture can differ from the last one drawn
  // (the whole screen where that cannot be told).
  bool Prepare(int width, int height, PixelBox* changed = nullptr) {
    Build(width, height);
    return Changed(changed);
  }
  void Submit(int& drawCalls);

 private:
  void Build(int width, int height);  // this frame's quads, sorted into runs
  bool Changed(PixelBox* changed) const;
  struct Region {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int w = 0, h = 0;
  };
  struct Vertex {
    float x, y, u, v;
    uint8_t c[4];
  };
  // What the atlas holds: the font's bitmap or a sprite.
  struct Piece {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // empty for a sprite, which has its own
    eng::SpriteRef sprite;
  };
  static AtlasSpot Padded(int w, int h);
  void MakeAtlas();
  void Upload(int x, int y, int w, int h, const uint8_t* rgba);
  void Put(const Piece& p, AtlasSpot at);
  bool Add(Piece p, AtlasSpot& at);
  void Relocated();
  Region RegionAt(AtlasSpot at, int w, int h) const;
  const Region* SpriteRegion(const eng::SpriteRef& s);
  void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
            eng::Color c);
  void Flat(float x0, float y0, float x1, float y1, eng::Color c);
  void Sort();
  void SpriteQuad(const eng::Rect& r, const eng::Sprite* sprite, const Region& reg, float scale,
                  eng::Color c);
  void DrawText(const eng::Text& t, const eng::Rect& r, float scale);

  GLuint program_ = 0, flatProgram_ = 0, vao_ = 0, vbo_ = 0, atlas_ = 0;
  bool bgra_ = false;  // the atlas is kept in BGRA order
  std::vector<uint8_t> swizzled_;
  GLint uTint_ = -1, uScreen_ = -1, uAtlas_ = -1, uFlatScreen_ = -1;
  size_t vboCapacity_ = 0;
  AtlasLayout layout_{0};
  std::vector<Piece> pieces_;     // in the order placed
  std::vector<AtlasSpot> spots_;  // where each piece is, padding included
  std::vector<uint8_t> clear_;    // zeros for a place being taken
  struct CachedSprite {
    eng::SpriteRef keep;
    Region region;
    bool placed = false;
  };
  std::unordered_map<const eng::Sprite*, CachedSprite> sprites_;
  std::unique_ptr<Font> font_;
  AtlasSpot fontAt_;
  std::vector<Vertex> verts_;   // six a quad, in the order the interface lists them
  std::vector<QuadBox> quads_;  // one a quad, as in verts_
  QuadRuns runs_;
  std::vector<Vertex> sorted_;  // as drawn
  int width_ = 0, height_ = 0;
  unsigned atlasVersion_ = 0;  // counts what is sent to the atlas
  // What the last Submit drew; a width below 0 for nothing yet.
  std::vector<Vertex> drawn_;
  std::vector<QuadRun> drawnRuns_;
  int drawnWidth_ = -1, drawnHeight_ = 0;
  unsigned drawnAtlas_ = 0;
};

}  // namespace sdlgl
