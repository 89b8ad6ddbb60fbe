/*
 * Binds the GL entry points at run time and gives the renderer its shader building, extension
 * queries and error logging. Outside the browser, LoadGl must succeed with a context current
 * before anything else here calls GL, because the pointers start null. The ES flag set through
 * SetGles picks the shader prelude, so it has to match the context before BuildProgram runs.
 */
#include "platform/sdl/gl.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace sdlgl {

#ifndef __EMSCRIPTEN__
#define BARONG_GL_DEFINE(type, name) type name = nullptr;
BARONG_GL_FUNCS(BARONG_GL_DEFINE)
#undef BARONG_GL_DEFINE
#endif

namespace {
bool g_es = true;
}

bool LoadGl([[maybe_unused]] GlProcLookup lookup, [[maybe_unused]] std::string& missing) {
#ifndef __EMSCRIPTEN__
// Stops at the first name the look-up cannot resolve, leaving the pointers after it in the list
// unset.
#define BARONG_GL_LOAD(type, name)              \
  name = reinterpret_cast<type>(lookup(#name)); \
  if (!name) {                                  \
    missing = #name;                            \
    return false;                               \
  }
  BARONG_GL_FUNCS(BARONG_GL_LOAD)
#undef BARONG_GL_LOAD
#endif
  return true;
}

bool IsGles() { return g_es; }

bool HasBgraTextures() { return g_es && HasExtension("GL_EXT_texture_format_BGRA8888"); }

bool HasExtension(const char* name) {
  GLint n = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &n);
  for (GLint i = 0; i < n; ++i) {
    // Asks by index because core profiles reject glGetString(GL_EXTENSIONS); comparing whole names
    // also avoids matching a longer name with the same prefix.
    const char* e =
        reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (e && std::strcmp(e, name) == 0) return true;
  }
  return false;
}
void SetGles(bool es) { g_es = es; }

const char* ShaderPrelude() {
  // Samplers too: a lowp one hands back half floats, which keeps llvmpipe off its fast
  // path for plain textured rectangles (the scaled scene, the interface).
  return g_es ? "#version 300 es\nprecision highp float;\nprecision highp sampler2D;\n"
              : "#version 330 core\n";
}

static GLuint Compile(const char* name, GLenum kind, const char* body) {
  GLuint s = glCreateShader(kind);
  // The prelude goes first since #version must precede other code, so a body must not carry its
  // own.
  const char* parts[2] = {ShaderPrelude(), body};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    LOG_ERROR("shader ", name, (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)"),
              " does not compile: ", buf);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint BuildProgram(const char* name, const char* vertexBody, const char* fragmentBody) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexBody);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentBody);
  // Tested only after both compiles, so one run logs the errors of both stages.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked here; GL frees them when the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
    LOG_ERROR("shader ", name, " does not link: ", buf);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

int CheckGlErrors(const char* where) {
  int n = 0;
  // The cap of 16 ends the loop if glGetError keeps reporting errors, as it may without a usable
  // context.
  for (GLenum e = glGetError(); e != GL_NO_ERROR && n < 16; e = glGetError(), ++n) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", e);
    LOG_ERROR("GL error ", code, " at ", where);
  }
  return n;
}

}  // namespace sdlgl
