#include "platform/sdl/scene_target.h"

#include <algorithm>

#include "engine/core/log.h"

namespace sdlgl {

namespace {

// One rectangle over the screen as two triangles, its corners from the vertex number: no
// buffer to keep. Six corners, not a strip of four: llvmpipe sees a rectangle only in a
// triangle list, and then copies it row by row instead of shading it pixel by pixel. The
// texture coordinates reach `uExtent`, the share of the scene the screen shows (all of
// it unless the screen does not divide evenly).
const char* kScaleVs = R"(
uniform vec2 uExtent;
out vec2 vUv;
void main() {
  int k = gl_VertexID < 3 ? gl_VertexID : gl_VertexID - 2;
  vec2 corner = vec2(float(k & 1), float(k >> 1));
  vUv = corner * uExtent;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kScaleFs = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 oColor;
void main() { oColor = texture(uScene, vUv); }
)";

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

SceneScale SceneSize(PixelSize s, long long budget) {
  if (s.width <= 0 || s.height <= 0 || budget <= 0) return {s, 1};
  for (int k = 1;; ++k) {
    const PixelSize d{CeilDiv(s.width, k), CeilDiv(s.height, k)};
    if (static_cast<long long>(d.width) * d.height <= budget || (d.width == 1 && d.height == 1))
      return {d, k};
  }
}

SceneTarget::~SceneTarget() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

bool SceneTarget::Make() {
  program_ = BuildProgram("scene scale", kScaleVs, kScaleFs);
  if (!program_) return false;
  uExtent_ = glGetUniformLocation(program_, "uExtent");
  uScene_ = glGetUniformLocation(program_, "uScene");
  bgra_ = HasBgraTextures();
  glGenVertexArrays(1, &vao_);
  glGenFramebuffers(1, &fbo_);
  glGenTextures(1, &color_);
  glGenRenderbuffers(1, &depth_);
  return true;
}

bool SceneTarget::Begin(const SceneScale& scale) {
  if (broken_) return false;
  if (!fbo_ && !Make()) {
    LOG_WARN("the scene cannot be scaled: it is drawn at the screen's size");
    broken_ = true;
    return false;
  }
  const PixelSize size = scale.size;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (!(size == scale_.size)) {
    glBindTexture(GL_TEXTURE_2D, color_);
    // In the window's own byte order where the driver offers it: llvmpipe copies such a
    // texture onto the window a row at a time, and shades any other pixel by pixel.
    if (bgra_)
      glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, size.width, size.height, 0, GL_BGRA_EXT,
                   GL_UNSIGNED_BYTE, nullptr);
    else
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      LOG_WARN("no framebuffer of ", size.width, " x ", size.height,
               " for the scene: it is drawn at the screen's size");
      broken_ = true;
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return false;
    }
  }
  scale_ = scale;
  glViewport(0, 0, size.width, size.height);
  return true;
}

void SceneTarget::End(PixelSize screen) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screen.width, screen.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  const float k = static_cast<float>(scale_.factor);
  glUniform2f(uExtent_, std::min(1.f, static_cast<float>(screen.width) / (k * scale_.size.width)),
              std::min(1.f, static_cast<float>(screen.height) / (k * scale_.size.height)));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  glUniform1i(uScene_, 0);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The copy on its own: llvmpipe takes a tile's fast path only when everything in the
  // tile can take it, and the interface drawn next cannot.
  glFlush();
}

}  // namespace sdlgl
