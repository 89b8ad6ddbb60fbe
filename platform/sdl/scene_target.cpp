#include "platform/sdl/scene_target.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace sdlgl {

namespace {

// One quad over the screen, its corners from the vertex number: no buffer to keep. A
// drawn quad costs llvmpipe a good tenth less than glBlitFramebuffer's scaled copy.
const char* kScaleVs = R"(
out vec2 vUv;
void main() {
  vUv = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kScaleFs = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 oColor;
void main() { oColor = texture(uScene, vUv); }
)";

}  // namespace

PixelSize SceneSize(PixelSize s, long long budget) {
  const long long pixels = static_cast<long long>(s.width) * s.height;
  if (s.width <= 0 || s.height <= 0 || budget <= 0 || pixels <= budget) return s;
  const double k = std::sqrt(static_cast<double>(budget) / static_cast<double>(pixels));
  const int w = std::max(1, static_cast<int>(s.width * k));
  const int h = std::max(1, static_cast<int>(s.height * k));
  // A side held at one pixel must not take the other past the budget.
  return {w, static_cast<int>(std::min<long long>(h, std::max(1LL, budget / w)))};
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
  uScene_ = glGetUniformLocation(program_, "uScene");
  glGenVertexArrays(1, &vao_);
  glGenFramebuffers(1, &fbo_);
  glGenTextures(1, &color_);
  glGenRenderbuffers(1, &depth_);
  return true;
}

bool SceneTarget::Begin(PixelSize size) {
  if (broken_) return false;
  if (!fbo_ && !Make()) {
    LOG_WARN("the scene cannot be scaled: it is drawn at the screen's size");
    broken_ = true;
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (!(size == size_)) {
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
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
    size_ = size;
  }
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
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  glUniform1i(uScene_, 0);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace sdlgl
