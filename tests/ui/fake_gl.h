#pragma once
// A GL function table that records every call instead of drawing: each
// entry appends its name and integer arguments to the log; glGenTextures and
// the other name makers hand out 1, 2, 3...; glTexImage2D also keeps a copy
// of the pixels of byte formats.
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "ui/gl.h"

namespace fake_gl {

struct call {
  std::string name;
  std::vector<std::int64_t> args;
  std::vector<unsigned char> pixels;  // glTexImage2D only
  bool operator==(const call& o) const { return name == o.name && args == o.args; }
};

inline std::vector<call>& log() {
  static std::vector<call> calls;
  return calls;
}
inline GLuint& next_name() {
  static GLuint n = 1;
  return n;
}

enum index {
#define KLVR_FAKE_INDEX(name) idx_##name,
  KLVR_GL_FUNCTIONS(KLVR_FAKE_INDEX)
#undef KLVR_FAKE_INDEX
};
inline const char* const names[] = {
#define KLVR_FAKE_NAME(name) #name,
    KLVR_GL_FUNCTIONS(KLVR_FAKE_NAME)
#undef KLVR_FAKE_NAME
};

template <typename T>
std::int64_t as_int(T v) {
  if constexpr (std::is_pointer_v<T>)
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(v));
  else
    return static_cast<std::int64_t>(v);
}

template <int I, typename F>
struct recorder;
template <int I, typename R, typename... A>
struct recorder<I, R (*)(A...)> {
  static R fn(A... a) {
    log().push_back({names[I], {as_int(a)...}, {}});
    if constexpr (!std::is_void_v<R>) return R{};
  }
};

inline void gen_names(GLsizei n, GLuint* out) {
  for (GLsizei i = 0; i < n; ++i) out[i] = next_name()++;
}
inline void gen_textures(GLsizei n, GLuint* out) {
  log().push_back({"glGenTextures", {n}, {}});
  gen_names(n, out);
}
inline void delete_textures(GLsizei n, const GLuint* names) {
  call c{"glDeleteTextures", {n}, {}};
  for (GLsizei i = 0; i < n; ++i) c.args.push_back(names[i]);
  log().push_back(c);
}
inline void tex_image_2d(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                         GLenum format, GLenum type, const void* pixels) {
  call c{"glTexImage2D", {target, level, internal, w, h, border, format, type}, {}};
  if (pixels && type == GL_UNSIGNED_BYTE && w > 0 && h > 0) {
    const auto* p = static_cast<const unsigned char*>(pixels);
    c.pixels.assign(p, p + static_cast<std::size_t>(w) * h * 4);
  }
  log().push_back(c);
}

// The recording table.
inline gl_functions table() {
  gl_functions t{};
#define KLVR_FAKE_SET(name) t.name = recorder<idx_##name, decltype(t.name)>::fn;
  KLVR_GL_FUNCTIONS(KLVR_FAKE_SET)
#undef KLVR_FAKE_SET
  t.glGenTextures = gen_textures;
  t.glDeleteTextures = delete_textures;
  t.glTexImage2D = tex_image_2d;
  return t;
}

// Installs the fake for the lifetime of the object, with an empty log.
struct scope {
  scope() {
    log().clear();
    next_name() = 1;
    const gl_functions t = table();
    ui_set_gl(&t);
  }
  ~scope() { ui_set_gl(nullptr); }
};

// The calls with this name.
inline std::vector<call> calls(const std::string& name) {
  std::vector<call> out;
  for (const call& c : log())
    if (c.name == name) out.push_back(c);
  return out;
}

}  // namespace fake_gl
