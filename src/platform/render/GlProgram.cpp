/*
 * Compiles and links a pair of shader sources into a GL program, finds its uniforms and deletes it
 * again. Build links at once when commands run directly, and otherwise queues the work with its
 * own copies of the sources. Queued commands share the handle, so it can outlive the GlProgram
 * that made it. An Id of 0 means that nothing has been linked.
 */
#include "platform/render/GlProgram.h"

#include <epoxy/gl.h>

#include <vector>

#include "platform/engine/Log.h"

namespace Stonemere {

namespace {
GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra byte keeps the buffer non-empty and terminated even when the driver reports a log
    // length of 0.
    std::vector<char> log(std::size_t(length) + 1);
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + std::string(log.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Returns 0 with the reason in error, after deleting whatever was created up to the failure.
GLuint Link(const std::string& vertexSource, const std::string& fragmentSource, std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return 0;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL keeps an attached shader until its program is deleted, so these calls only give up our own
  // hold on them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}
}  // namespace

GlProgram::~GlProgram() {
  // Id is tested when the command runs, not here: a queued build may not have set it yet.
  _gpu.Release([handle = _handle] {
    if (handle->Id) glDeleteProgram(handle->Id);
  });
}

bool GlProgram::Build(const std::string& vertexSource, const std::string& fragmentSource, std::string& error,
                      const std::string& what) {
  if (!_gpu.Deferred()) {
    _handle->Id = Link(vertexSource, fragmentSource, error);
    return _handle->Id != 0;
  }
  // The result is not known until the command runs, so error stays untouched and a failure goes to
  // the log.
  _gpu.Keep([handle = _handle, vertexSource, fragmentSource, what] {
    std::string failure;
    handle->Id = Link(vertexSource, fragmentSource, failure);
    if (!handle->Id) Log::Error("Cannot build the " + what + ": " + failure);
  });
  return true;
}

// A name that the program lacks is remembered too, as -1, which glUniform calls ignore. The
// pointer itself is stored, so it must stay valid as long as the handle.
int GlProgram::Handle::Uniform(const char* name) const {
  for (const auto& [known, location] : _uniforms)
    if (known == name) return location;
  const int location = glGetUniformLocation(Id, name);
  _uniforms.emplace_back(name, location);
  return location;
}

void GlProgram::Handle::Use() const { glUseProgram(Id); }

}  // namespace Stonemere
