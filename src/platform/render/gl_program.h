// GlProgram: one linked shader program and its uniforms by name.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/render/gl.h"

namespace iron::render {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false with the driver's message in `error`.
    bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name);
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace iron::render
