/*
 * Turns a pair of GLSL sources into one linked program, or into null with a readable reason. Build
 * compiles the vertex stage, then the fragment stage, then links, and stops at the first step that
 * fails, passing on the driver's log. The shader objects are released whichever way it ends, so
 * only the linked program outlives the call, owned by the returned object.
 */
#include "platform/gl/ShaderProgram.h"

#include <vector>

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // The length counts the terminating zero, so 1 is an empty log and 0 is no log at all.
  if (length <= 1) return "no log";
  std::vector<char> log(static_cast<size_t>(length));
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, log.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, log.data());
  }
  return std::string(log.data());
}

// Returns 0 on failure, which is no valid shader name; `problem` is written only then. The log has
// to be read before the shader is deleted.
GLuint Compile(GLenum stage, const char* source, std::string& problem) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    problem = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Build(const std::string& name, const char* vertexSource,
                                                    const char* fragmentSource, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<ShaderProgram> {
    if (error) *error = "Shader '" + name + "': " + why;
    return nullptr;
  };
  std::string problem;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, problem);
  if (!vs) return fail("vertex stage does not compile: " + problem);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, problem);
  if (!fs) {
    glDeleteShader(vs);
    return fail("fragment stage does not compile: " + problem);
  }
  // Owned from here on, so the return after a failed link deletes the GL program through the
  // destructor.
  std::unique_ptr<ShaderProgram> program(new ShaderProgram());
  program->program_ = glCreateProgram();
  glAttachShader(program->program_, vs);
  glAttachShader(program->program_, fs);
  glLinkProgram(program->program_);
  glDeleteShader(vs);  // flagged; freed with the program
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program->program_, GL_LINK_STATUS, &ok);
  if (!ok) return fail("does not link: " + InfoLog(program->program_, true));
  return program;
}

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

}  // namespace engine
