// Shader compilation and uniform lookup.
#include "platform/render/gl_program.h"

#include <string>
#include <string_view>
#include <vector>

namespace iron::render {

namespace {

/// The shaders are written with the desktop's version line; the build's own takes its place.
std::string withVersionLine(const char* source) {
    constexpr std::string_view desktop = "#version 330 core\n";
    std::string_view text = source;
    // GLSL wants the version line first, so the desktop line is cut before the build's own is put
    // in front. A source that starts otherwise is kept whole after it.
    if (text.starts_with(desktop)) text.remove_prefix(desktop.size());
    return kShaderVersionLine + std::string(text);
}

// Returns 0 on failure with the driver's log in `error`; otherwise the caller owns the shader.
GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const std::string text = withVersionLine(source);
    const char* code = text.c_str();
    glShaderSource(s, 1, &code, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed char, so the log is a valid empty string when the driver reports no
        // length.
        std::vector<char> log(size_t(len > 0 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        // The vertex shader is not attached to a program yet, so it has to be deleted here.
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; GL frees them when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        return false;
    }
    return true;
}

// Call after build, since locations exist once the program is linked. A name the program lacks
// gives -1, which is cached too and which the glUniform calls ignore.
GLint GlProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, name);
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace iron::render
