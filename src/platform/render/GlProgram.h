#pragma once
#include <string>

namespace Stonemere {

// A linked GL shader program. Sources are GLSL 330 core written within the GLES 3.0 subset.
class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  // False with the compiler's message in `error` when the sources do not build.
  bool Build(const std::string& vertexSource, const std::string& fragmentSource, std::string& error);
  unsigned Id() const { return _program; }
  int Uniform(const char* name) const;
  void Use() const;

 private:
  unsigned _program = 0;
};

}  // namespace Stonemere
