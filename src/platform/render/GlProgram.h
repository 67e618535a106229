#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/GpuCommands.h"

namespace Stonemere {

// A linked GL shader program. Sources are GLSL 330 core written within the GLES 3.0 subset.
// The program itself lives where the GL context is (its GpuCommands): commands that draw
// with it take Linked() and use that when they run.
class GlProgram {
 public:
  // The program on the GL side; only GL commands touch it.
  class Handle {
   public:
    unsigned Id = 0;
    // Looked up once per name (names are string literals, compared by address).
    int Uniform(const char* name) const;
    void Use() const;

   private:
    mutable std::vector<std::pair<const char*, int>> _uniforms;
  };

  explicit GlProgram(GpuCommands& gpu) : _gpu(gpu) {}
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  // False with the compiler's message in `error` when the sources do not build. While a
  // render thread runs, the build happens there: this returns true, and a failure is logged
  // as "Cannot build the <what>: ..." and leaves a program that draws nothing.
  bool Build(const std::string& vertexSource, const std::string& fragmentSource, std::string& error,
             const std::string& what = "shader");
  std::shared_ptr<const Handle> Linked() const { return _handle; }

 private:
  GpuCommands& _gpu;
  std::shared_ptr<Handle> _handle = std::make_shared<Handle>();
};

}  // namespace Stonemere
