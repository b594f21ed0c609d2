// The OpenGL entry points: OpenGL 3.3 core from the system's libGL on the desktop (Mesa exports
// all of them), OpenGL ES 3.0 (WebGL 2) in the browser. The shaders are written once; the
// version line they are compiled with is chosen here.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif

namespace iron::render {

/// The first line of every shader of this build's OpenGL, with the default precisions ES needs.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderVersionLine =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kShaderVersionLine = "#version 330 core\n";
#endif

}  // namespace iron::render
