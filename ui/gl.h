#pragma once
// The one table of OpenGL ES 2 functions that the UI calls. Every GL call of
// the UI (textures, the GUI renderer, the game screen) goes through
// `ui_gl()`, so tests can put a fake in its place and the same code runs on
// a real context. The table starts out holding the real libGLESv2 entry
// points; `ui_set_gl` swaps in another table (null restores the real one).
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

// X(name) for every function of the table, in one list so that fakes and
// wrappers can be generated from it. Each member has the GL function's own
// name and exactly its type.
// clang-format off
#define KLVR_GL_FUNCTIONS(X)                                               \
  /* state and errors */                                                   \
  X(glGetError) X(glGetIntegerv) X(glGetString) X(glEnable) X(glDisable)   \
  X(glViewport) X(glScissor) X(glBlendEquation) X(glBlendFunc)             \
  X(glClearColor) X(glClear) X(glPixelStorei) X(glReadPixels)              \
  /* textures */                                                           \
  X(glGenTextures) X(glBindTexture) X(glTexImage2D) X(glTexParameteri)     \
  X(glGenerateMipmap) X(glDeleteTextures) X(glActiveTexture)               \
  /* shaders and programs */                                               \
  X(glCreateShader) X(glShaderSource) X(glCompileShader) X(glGetShaderiv)  \
  X(glGetShaderInfoLog) X(glDeleteShader) X(glCreateProgram)               \
  X(glAttachShader) X(glDetachShader) X(glLinkProgram) X(glGetProgramiv)   \
  X(glGetProgramInfoLog) X(glUseProgram) X(glDeleteProgram)                \
  /* uniforms and attributes */                                            \
  X(glGetUniformLocation) X(glGetAttribLocation) X(glUniform1i)            \
  X(glUniformMatrix4fv) X(glEnableVertexAttribArray)                       \
  X(glDisableVertexAttribArray) X(glVertexAttribPointer)                   \
  /* buffers and drawing */                                                \
  X(glGenBuffers) X(glBindBuffer) X(glBufferData) X(glBufferSubData)       \
  X(glDeleteBuffers) X(glDrawElements) X(glDrawArrays)                     \
  /* framebuffers */                                                       \
  X(glGenFramebuffers) X(glBindFramebuffer) X(glFramebufferTexture2D)      \
  X(glCheckFramebufferStatus) X(glDeleteFramebuffers)
// clang-format on

struct gl_functions {
#define KLVR_GL_MEMBER(name) decltype(&::name) name;
  KLVR_GL_FUNCTIONS(KLVR_GL_MEMBER)
#undef KLVR_GL_MEMBER
};

// The table in use. Main thread only, like the GL context itself.
const gl_functions& ui_gl();

// Makes `table` the table in use (copied); null puts the real GL back.
void ui_set_gl(const gl_functions* table);

// The real libGLESv2 functions.
const gl_functions& ui_gl_native();
