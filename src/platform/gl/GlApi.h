#pragma once
// OpenGL's entry points and the shading language the renderer's programs are written in: OpenGL
// 3.3 core through libepoxy on the desktop, WebGL 2 (OpenGL ES 3.0) in the browser.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// The first lines of every program: the language version, and the precision ES asks for.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kGlslHeader = "#version 330 core\n";
#endif

// The depth a clear writes; ES has only the float form, desktop 3.3 core only the double one.
inline void ClearDepthTo(float depth) {
#ifdef __EMSCRIPTEN__
  glClearDepthf(depth);
#else
  glClearDepth(depth);
#endif
}

}  // namespace engine
