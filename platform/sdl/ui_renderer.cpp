#include "platform/sdl/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace sdlgl {

namespace {

// A quad has one colour at all four corners, but it is not declared flat: llvmpipe draws
// a quad with a flat input as two triangles, pixel by pixel, and one without as a
// rectangle, a row at a time.
const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 oColor;
void main() { oColor = texture(uAtlas, vUv) * vColor; }
)";

// The same with the tint as one value a draw: llvmpipe's fast path for rectangles draws
// a texture times a colour that varies across it as nothing at all (Mesa 22.3), and a
// texture times a constant right. Used with a BGRA atlas, where that path is taken.
const char* kUiTintFs = R"(
in vec2 vUv;
uniform sampler2D uAtlas;
uniform vec4 uTint;
out vec4 oColor;
void main() { oColor = texture(uAtlas, vUv) * uTint; }
)";

// Plain colour, the top band above all: no texture to read.
const char* kFlatVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFlatFs = R"(
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// Pixels of margin on each side of a piece in the atlas: a 32 x 32 sprite takes a 36 x 36 place.
constexpr int kPad = 2;

// Sprites drawn as nine slices: their corners keep their shape on any rectangle.
bool Sliced(const std::string& name) {
  // An exact name match picks the nine-slice path; other sprites are stretched whole.
  return name == "panel" || name == "button" || name == "slider_fill";
}

eng::Color Tint(eng::Color c, float k, float a) { return {c.r * k, c.g * k, c.b * k, c.a * a}; }

}  // namespace

UiRenderer::~UiRenderer() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (atlas_) glDeleteTextures(1, &atlas_);
  for (GLuint p : {program_, flatProgram_})
    if (p) glDeleteProgram(p);
}

void UiRenderer::Upload(int x, int y, int w, int h, const uint8_t* rgba) {
  ++atlasVersion_;
  if (!bgra_) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return;
  }
  swizzled_.assign(rgba, rgba + static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < swizzled_.size(); i += 4) std::swap(swizzled_[i], swizzled_[i + 2]);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_BGRA_EXT, GL_UNSIGNED_BYTE, swizzled_.data());
}

void UiRenderer::MakeAtlas() {
  ++atlasVersion_;
  // No zeroed client copy of the whole atlas: each place is cleared as it is taken.
  if (bgra_)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, layout_.width(), layout_.height(), 0, GL_BGRA_EXT,
                 GL_UNSIGNED_BYTE, nullptr);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, layout_.width(), layout_.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
  LOG_INFO("interface atlas: ", layout_.width(), " x ", layout_.height());
}

AtlasSpot UiRenderer::Padded(int w, int h) { return {w + 2 * kPad, h + 2 * kPad}; }

// The spot is the corner of the padded place; the pixels themselves start kPad further in on both
// axes.
void UiRenderer::Put(const Piece& p, AtlasSpot at) {
  const int x = at.x + kPad, y = at.y + kPad;
  if (p.sprite) {
    const eng::Sprite& s = *p.sprite;
    Upload(x, y, s.width, s.height, s.rgba.data());
    // Repeat the edge pixels into the padding so filtering never reaches a neighbour.
    for (int side = 0; side < 2; ++side) {
      // A column is not contiguous in row-major pixels, so it is gathered into a strip one pixel
      // wide before upload.
      std::vector<uint8_t> col(static_cast<size_t>(s.height) * 4);
      const int sx = side == 0 ? 0 : s.width - 1;
      for (int r = 0; r < s.height; ++r)
        std::memcpy(&col[static_cast<size_t>(r) * 4],
                    &s.rgba[(static_cast<size_t>(r) * s.width + sx) * 4], 4);
      for (int k = 1; k <= kPad; ++k)
        Upload(side == 0 ? x - k : x + s.width - 1 + k, y, 1, s.height, col.data());
    }
    // Top and bottom rows are already contiguous and go straight from the sprite's own pixels.
    for (int k = 1; k <= kPad; ++k) {
      Upload(x, y - k, s.width, 1, s.rgba.data());
      Upload(x, y + s.height - 1 + k, s.width, 1,
             s.rgba.data() + static_cast<size_t>(s.height - 1) * s.width * 4);
    }
    return;
  }
  // The atlas starts undefined: the padding a filter may reach is cleared.
  const AtlasSpot size = Padded(p.w, p.h);
  clear_.assign(static_cast<size_t>(size.x) * size.y * 4, 0);
  Upload(at.x, at.y, size.x, size.y, clear_.data());
  Upload(x, y, p.w, p.h, p.rgba.data());
}

// Texture coordinates of the piece without its padding. A 32 pixel wide sprite placed at x = 100
// in a 512 wide atlas spans 102/512 to 134/512. The result depends on the atlas size, so it goes
// stale when the atlas grows.
UiRenderer::Region UiRenderer::RegionAt(AtlasSpot at, int w, int h) const {
  const float W = static_cast<float>(layout_.width()), H = static_cast<float>(layout_.height());
  const float x = static_cast<float>(at.x + kPad), y = static_cast<float>(at.y + kPad);
  return {x / W, y / H, (x + w) / W, (y + h) / H, w, h};
}

// Takes a free place if there is one, else repacks everything with the new piece last. On false
// the texture and the piece lists are untouched.
bool UiRenderer::Add(Piece p, AtlasSpot& at) {
  const AtlasSpot size = Padded(p.w, p.h);
  if (!layout_.Place(size.x, size.y, at)) {
    // Full: a bigger atlas, everything in it packed again and sent once more.
    std::vector<AtlasSpot> sizes, spots;
    for (const Piece& q : pieces_) sizes.push_back(Padded(q.w, q.h));
    sizes.push_back(size);
    if (!layout_.Fit(sizes, spots)) return false;
    MakeAtlas();
    for (size_t i = 0; i < pieces_.size(); ++i) Put(pieces_[i], spots[i]);
    // The new piece is not in pieces_ yet, so its spot is left out here to keep the two lists the
    // same length for Relocated. Both get their new entry at the end.
    spots_.assign(spots.begin(), spots.end() - 1);
    at = spots.back();
    Relocated();
  }
  Put(p, at);
  pieces_.push_back(std::move(p));
  spots_.push_back(at);
  return true;
}

// Rewrites the stored positions after a repack. It needs font_ to be set exactly when the first
// piece is the font, or every sprite would be matched to the wrong spot.
void UiRenderer::Relocated() {
  // Pieces keep their order: the font first, then the sprites as they came.
  size_t i = 0;
  if (font_) fontAt_ = spots_[i++];
  for (; i < pieces_.size(); ++i)
    sprites_[pieces_[i].sprite.get()].region = RegionAt(spots_[i], pieces_[i].w, pieces_[i].h);
}

bool UiRenderer::Init(const std::string& fontPath) {
  auto font = std::make_unique<Font>();
  std::string why;
  if (fontPath.empty()) {
    LOG_WARN("no font found (install fonts-dejavu-core or set BARONG_FONT): text is not drawn");
    font.reset();
  } else if (!font->Load(fontPath, why)) {
    LOG_WARN("font ", fontPath, " cannot be used (", why, "): text is not drawn");
    font.reset();
  }
  return Init(std::move(font));
}

bool UiRenderer::Init(std::unique_ptr<Font> font) {
  bgra_ = HasBgraTextures();
  program_ = BuildProgram("ui", kUiVs, bgra_ ? kUiTintFs : kUiFs);
  flatProgram_ = BuildProgram("ui flat", kFlatVs, kFlatFs);
  if (!program_ || !flatProgram_) return false;
  uScreen_ = glGetUniformLocation(program_, "uScreen");
  uFlatScreen_ = glGetUniformLocation(flatProgram_, "uScreen");
  uAtlas_ = glGetUniformLocation(program_, "uAtlas");
  uTint_ = glGetUniformLocation(program_, "uTint");
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, c)));
  glBindVertexArray(0);

  GLint maxSide = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  layout_ = AtlasLayout(std::clamp(static_cast<int>(maxSide), AtlasLayout::kMinSide, 4096));
  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

  std::vector<Piece> start;
  if (font) {
    std::vector<uint8_t> rgba(font->bitmap().size() * 4, 255);
    for (size_t i = 0; i < font->bitmap().size(); ++i) rgba[i * 4 + 3] = font->bitmap()[i];
    start.push_back({font->bitmapWidth(), font->bitmapHeight(), std::move(rgba), nullptr});
  }
  // No bigger than what is known to be needed now; sprites come with the first frames.
  std::vector<AtlasSpot> sizes;
  for (const Piece& p : start) sizes.push_back(Padded(p.w, p.h));
  if (!layout_.Fit(sizes, spots_)) {
    if (font) LOG_WARN("the font does not fit the atlas: text is not drawn");
    font.reset();
    start.clear();
    sizes.clear();
    layout_.Fit(sizes, spots_);
  }
  MakeAtlas();
  font_ = std::move(font);
  for (size_t i = 0; i < start.size(); ++i) Put(start[i], spots_[i]);
  pieces_ = std::move(start);
  Relocated();
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

// Looks the sprite up, placing it on first use. Failures are cached too, so a bad sprite is logged
// once and not tried again. The pointer stays valid as the map grows, but the region behind it
// changes if a later sprite enlarges the atlas.
const UiRenderer::Region* UiRenderer::SpriteRegion(const eng::SpriteRef& s) {
  auto it = sprites_.find(s.get());
  if (it == sprites_.end()) {
    // Drawn in the background, usually long done by now; placed once, when first drawn.
    s->Wait();
    const bool sound = s->width > 0 && s->height > 0 &&
                       s->rgba.size() >= static_cast<size_t>(s->width) * s->height * 4;
    // Cached before Add. The entry's reference keeps the sprite alive, so its address cannot come
    // back as the key of another one.
    it = sprites_.emplace(s.get(), CachedSprite{s, {}, false}).first;
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    AtlasSpot at;
    if (sound && Add({s->width, s->height, {}, s}, at)) {
      it->second.region = RegionAt(at, s->width, s->height);
      it->second.placed = true;
    } else {
      LOG_WARN("sprite ", s->name, (sound ? " does not fit the atlas" : " has no pixels"),
               ": drawn as flat colour");
    }
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  return it->second.placed ? &it->second.region : nullptr;
}

void UiRenderer::Flat(float x0, float y0, float x1, float y1, eng::Color c) {
  // On the pixel grid, where it covers the same pixels (those whose centres it holds): a
  // bar that grows by a fraction of a pixel a frame then stays the same until it shows.
  const auto snap = [](float v) { return std::ceil(v - 0.5f); };
  Quad(snap(x0), snap(y0), snap(x1), snap(y1), 0, 0, 0, 0, c);
  quads_.back().textured = false;
}

void UiRenderer::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                      float v1, eng::Color c) {
  Vertex a{x0, y0, u0, v1, {}}, b{x1, y0, u1, v1, {}}, d{x1, y1, u1, v0, {}}, e{x0, y1, u0, v0, {}};
  const float cc[4] = {c.r, c.g, c.b, c.a};
  uint8_t bytes[4];
  for (int k = 0; k < 4; ++k)
    bytes[k] = static_cast<uint8_t>(std::lround(eng::Clamp01(cc[k]) * 255.f));
  uint32_t tint = 0;
  std::memcpy(&tint, bytes, 4);
  quads_.push_back(
      {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1), true, tint});
  for (Vertex* v : {&a, &b, &d, &e}) std::memcpy(v->c, bytes, 4);
  verts_.insert(verts_.end(), {a, b, d, a, d, e});
}

// Stretches the sprite whole, or cuts it in three by three: corners keep a square shape, edges
// stretch along one axis and the centre along both.
void UiRenderer::SpriteQuad(const eng::Rect& r, const eng::Sprite* sprite, const Region& g,
                            float scale, eng::Color c) {
  // Sprite rows run from the top, so v0 is the top edge; the quad is y-up.
  if (!Sliced(sprite->name)) {
    Quad(r.x, r.y, r.x + r.w, r.y + r.h, g.u0, g.v0, g.u1, g.v1, c);
    return;
  }
  // Never more than half the shorter side, so opposite corners cannot overlap. At scale 1, a 300 x
  // 100 rectangle gets a border of 36, while a 200 x 60 one gets 30.
  const float border = std::min({std::min(r.w, r.h) * 0.5f, 36.f * std::max(scale, 0.25f)});
  // Corners take a quarter of the sprite on each axis, whatever its size: 16 pixels of a 64 pixel
  // sprite.
  const float du = (g.u1 - g.u0) * 0.25f, dv = (g.v1 - g.v0) * 0.25f;
  const float xs[4] = {r.x, r.x + border, r.x + r.w - border, r.x + r.w};
  const float ys[4] = {r.y + r.h, r.y + r.h - border, r.y + border, r.y};  // top down
  const float us[4] = {g.u0, g.u0 + du, g.u1 - du, g.u1};
  const float vs[4] = {g.v0, g.v0 + dv, g.v1 - dv, g.v1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Drops slices with no area. The 200 x 60 case has no middle row left, so six quads are
      // drawn instead of nine.
      if (xs[i + 1] <= xs[i] || ys[j] <= ys[j + 1]) continue;
      Quad(xs[i], ys[j + 1], xs[i + 1], ys[j], us[i], vs[j], us[i + 1], vs[j + 1], c);
    }
}

// Lays the text out in lines centred vertically on the rectangle. Nothing clips it, so text taller
// than the rectangle runs past both edges.
void UiRenderer::DrawText(const eng::Text& t, const eng::Rect& r, float scale) {
  if (!font_ || t.text.empty() || t.color.a <= 0.f) return;
  const float px = t.fontSize * scale;
  if (!(px > 0.5f)) return;
  const Font::Size& s = font_->SizeFor(px);
  // Glyph metrics belong to the size the font supplied; k scales them to the size wanted.
  const float k = px / s.pixels;
  const float lineH = (s.ascent - s.descent + s.lineGap) * k;
  // The wrap width is at least one font size, even in a very narrow rectangle.
  const std::vector<std::string> lines = font_->Wrap(t.text, px, std::max(r.w, px));
  // The gap after the last line does not count. With ascent 15, descent -5, gap 2 and k = 1, a
  // line is 22 and two lines total 42, so the first baseline lies 6 above the centre and the
  // second 16 below it.
  const float total = lineH * static_cast<float>(lines.size()) - s.lineGap * k;
  float baseline = r.y + r.h * 0.5f + total * 0.5f - s.ascent * k;
  const float W = static_cast<float>(layout_.width()), H = static_cast<float>(layout_.height());
  const float fx = static_cast<float>(fontAt_.x + kPad), fy = static_cast<float>(fontAt_.y + kPad);
  for (const std::string& line : lines) {
    const float w = font_->Measure(line, px);
    float pen = r.x;
    if (t.alignment == eng::Text::Align::Center) pen = r.x + (r.w - w) * 0.5f;
    if (t.alignment == eng::Text::Align::Right) pen = r.x + r.w - w;
    // Line start and baseline are snapped to whole pixels so glyphs are not blurred by a
    // fractional offset.
    pen = std::round(pen);
    const float by = std::round(baseline);
    for (size_t i = 0; i < line.size();) {
      // NextCodepoint moves i forward; the loop has no step of its own.
      const Font::Glyph* g = font_->Find(s, NextCodepoint(line, i));
      if (!g) g = font_->Find(s, '?');
      if (!g) continue;
      // A glyph with no pixels, such as a space, only moves the pen.
      if (g->px1 > g->px0) {
        Quad(pen + g->x0 * k, by - g->y1 * k, pen + g->x1 * k, by - g->y0 * k, (fx + g->px0) / W,
             (fy + g->py0) / H, (fx + g->px1) / W, (fy + g->py1) / H, t.color);
      }
      pen += g->advance * k;
    }
    baseline -= lineH;
  }
}

void UiRenderer::Build(int width, int height) {
  width_ = width;
  height_ = height;
  verts_.clear();
  quads_.clear();
  auto& ui = eng::UiSystem::Get();
  const eng::Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
  const auto items = ui.DrawList(screen);
  // A button shows its state on the image it names.
  std::unordered_map<uint32_t, std::pair<float, float>> buttonTint;  // image index -> (rgb, alpha)
  for (const auto& it : items) {
    const eng::Object* o = it.object.get();
    if (!o) continue;
    // Every sprite in the atlas before the first quad: a bigger atlas moves them all.
    if (auto img = o->GetComponent<eng::Image>();
        img && img->enabled() && img->sprite && img->color.a > 0.f)
      SpriteRegion(img->sprite);
    auto b = o->GetComponent<eng::Button>();
    if (!b || !b->enabled()) continue;
    const eng::Image* img = b->targetGraphic.get();
    if (!img) continue;
    std::pair<float, float> tint{1.f, 1.f};
    if (!b->interactable)
      tint = {0.7f, 0.55f};
    else if (b->pressed())
      tint = {0.75f, 1.f};
    buttonTint[img->id().index] = tint;
  }
  for (const auto& it : items) {
    const eng::Object* o = it.object.get();
    if (!o) continue;
    const eng::Rect& r = it.rect;
    if (auto img = o->GetComponent<eng::Image>(); img && img->enabled()) {
      eng::Color c = img->color;
      if (auto bt = buttonTint.find(img->id().index); bt != buttonTint.end())
        c = Tint(c, bt->second.first, bt->second.second);
      if (c.a > 0.f) {
        const Region* g = img->sprite ? SpriteRegion(img->sprite) : nullptr;
        if (g)
          SpriteQuad(r, img->sprite.get(), *g, it.scale, c);
        else
          Flat(r.x, r.y, r.x + r.w, r.y + r.h, c);
      }
    }
    if (auto sl = o->GetComponent<eng::Slider>(); sl && sl->enabled()) {
      const float span = sl->maxValue() - sl->minValue();
      const float f = span > 0 ? eng::Clamp01((sl->value() - sl->minValue()) / span) : 0.f;
      const eng::Color bg = sl->backgroundColor, fg = sl->fillColor;
      Flat(r.x, r.y, r.x + r.w, r.y + r.h, bg);
      if (f > 0) {
        const float inset = std::min(r.h * 0.12f, 4.f);
        Flat(r.x + inset, r.y + inset, r.x + inset + (r.w - 2 * inset) * f, r.y + r.h - inset, fg);
      }
      if (sl->interactable) {
        // A handle shows the player the bar can be dragged.
        const float hx = r.x + r.w * f, hw = std::max(r.h * 0.45f, 6.f);
        Flat(hx - hw * 0.5f, r.y - r.h * 0.25f, hx + hw * 0.5f, r.y + r.h * 1.25f, {1, 1, 1, 1});
      }
    }
    if (auto tx = o->GetComponent<eng::Text>(); tx && tx->enabled()) DrawText(*tx, r, it.scale);
  }
  Sort();
}

bool UiRenderer::Changed(PixelBox* changed) const {
  const int width = width_, height = height_;
  const auto sameRun = [](const QuadRun& a, const QuadRun& b) {
    return a.first == b.first && a.count == b.count && a.textured == b.textured && a.tint == b.tint;
  };
  const std::vector<QuadRun>& runs = runs_.runs();
  if (changed) *changed = {0, 0, width, height};
  if (drawnWidth_ != width || drawnHeight_ != height || drawnAtlas_ != atlasVersion_ ||
      drawn_.size() != sorted_.size() ||
      !std::equal(runs.begin(), runs.end(), drawnRuns_.begin(), drawnRuns_.end(), sameRun))
    return true;
  // The same runs, each as long: a quad that differs (byte for byte: a coordinate or
  // colour that moved at all) changes pixels only inside its old and new bounds.
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  bool differs = false, sound = true;
  for (size_t q = 0; q < sorted_.size(); q += 6) {
    if (std::memcmp(&drawn_[q], &sorted_[q], 6 * sizeof(Vertex)) == 0) continue;
    differs = true;
    for (const std::vector<Vertex>* list : {&drawn_, &sorted_})
      for (size_t k = q; k < q + 6; ++k) {
        const Vertex& v = (*list)[k];
        sound = sound && std::isfinite(v.x) && std::isfinite(v.y);
        x0 = std::min(x0, v.x), y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
      }
  }
  if (!differs) return false;
  if (changed && sound) {
    // In whole pixels, one more each way for rounding, within the screen.
    const auto at = [](float v, int hi) { return std::clamp(static_cast<int>(v), 0, hi); };
    const int bx0 = at(std::floor(x0) - 1, width), by0 = at(std::floor(y0) - 1, height);
    const int bx1 = at(std::ceil(x1) + 1, width), by1 = at(std::ceil(y1) + 1, height);
    *changed = {bx0, by0, bx1 - bx0, by1 - by0};
  }
  return true;
}

void UiRenderer::Submit(int& drawCalls) {
  drawnRuns_ = runs_.runs();
  drawnWidth_ = width_;
  drawnHeight_ = height_;
  drawnAtlas_ = atlasVersion_;
  if (sorted_.empty()) {
    drawn_.clear();
    return;
  }
  const eng::Vec2 screen{static_cast<float>(width_), static_cast<float>(height_)};
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The colour as before; the alpha as coverage, so over a transparent page layer the
  // result is the premultiplied picture the browser lays over the scene.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t bytes = sorted_.size() * sizeof(Vertex);
  if (bytes > vboCapacity_) vboCapacity_ = std::max(bytes, vboCapacity_ * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), sorted_.data());
  for (const QuadRun& run : runs_.runs()) {
    glUseProgram(run.textured ? program_ : flatProgram_);
    glUniform2f(run.textured ? uScreen_ : uFlatScreen_, screen.x, screen.y);
    if (run.textured) glUniform1i(uAtlas_, 0);
    if (run.textured && bgra_) {
      uint8_t t[4];
      std::memcpy(t, &run.tint, 4);
      glUniform4f(uTint_, t[0] / 255.f, t[1] / 255.f, t[2] / 255.f, t[3] / 255.f);
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first * 6),
                 static_cast<GLsizei>(run.count * 6));
    ++drawCalls;
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_BLEND);
  drawn_.swap(sorted_);  // Sort writes every vertex again
}

void UiRenderer::Sort() {
  runs_.Group(quads_, bgra_);
  sorted_.resize(verts_.size());
  for (size_t q = 0; q < quads_.size(); ++q)
    std::copy_n(verts_.begin() + q * 6, 6, sorted_.begin() + runs_.slot(q) * 6);
}

}  // namespace sdlgl
