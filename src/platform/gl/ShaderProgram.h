#pragma once
// One linked GLSL program: compiled from vertex and fragment source, with its uniform locations
// looked up once by name. A compile or link failure comes back as the driver's log, not a throw.
#include "platform/gl/GlApi.h"

#include <memory>
#include <string>

namespace engine {

class ShaderProgram {
 public:
  // `name` labels messages ("lit", "sprite"). Needs a current context.
  static std::unique_ptr<ShaderProgram> Build(const std::string& name, const char* vertexSource,
                                              const char* fragmentSource, std::string* error = nullptr);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void Use() const { glUseProgram(program_); }
  GLuint Id() const { return program_; }
  // -1 (which GL ignores) for a name the program does not use.
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  ShaderProgram() = default;
  GLuint program_ = 0;
};

}  // namespace engine
