// The texture code on a real OpenGL ES context (SDL's offscreen video
// driver with Mesa): uploads read back through a framebuffer, and a draw
// that samples a mipmapped texture. Skipped (failed under CI)
// when no context can be made.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "support/skip.h"
#include "support/test_images.h"
#include "ui/gl.h"
#include "ui/texture.h"

using namespace test_images;

namespace {

// Pixels go up through the UI's texture calls or the texture cache and come back through a
// framebuffer, where they are compared byte for byte; the last test draws a shrunken quad and
// reads that instead. One window and one context are made for the suite and shared by its tests,
// so a test has to put back the GL state it changes. SetUp makes the context current before each
// test and skips the test when there is none. The scratch folder belongs to a single test.
class gl_context : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 keeps a driver already named in the environment. The variable must be
    // set before SDL_Init, which reads it when it picks the video driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // A failure here or below leaves context null, and SetUp turns that into a skip for each test.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    // SDL applies these attributes when the window and context are created, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window = SDL_CreateWindow("ui_tests", 0, 0, 32, 32, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) context = SDL_GL_CreateContext(window);
  }
  // The window and context stay until the process ends: the GL driver
  // keeps allocations of its own that a leak checker would otherwise report
  // once it is unloaded.
  static void TearDownTestSuite() {
    // Textures still in the cache are dropped while the context they belong to exists; without a
    // context no test ran, so there is nothing to drop.
    if (context) texture_cache_clear();
  }
  void SetUp() override {
    NEED_OR_SKIP(context, "no OpenGL ES context: " << SDL_GetError());
    ui_set_gl(nullptr);
    SDL_GL_MakeCurrent(window, context);
  }

  static bool has_extension(const char* name) {
    const char* ext = reinterpret_cast<const char*>(ui_gl().glGetString(GL_EXTENSIONS));
    // A null extension string counts as the extension being absent.
    return ext && std::strstr(ext, name);
  }

  // The RGBA bytes of texture `name` (w x h), read through a framebuffer.
  static std::vector<u8> read_back(GLuint name, i32 w, i32 h) {
    const gl_functions& gl = ui_gl();
    GLuint fbo = 0;
    gl.glGenFramebuffers(1, &fbo);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    // The 0xCD filling makes a read that writes nothing show up as a mismatch instead of passing
    // for black, transparent pixels.
    std::vector<u8> out(static_cast<std::size_t>(w) * h * 4, 0xCD);
    EXPECT_EQ(gl.glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    // Alignment 1 packs the rows without gaps, so glReadPixels writes exactly w * h * 4 bytes: 5 x
    // 3 gives rows of 20 bytes and 60 in all. At alignment 8 those rows would be padded to 24 and
    // overrun the vector.
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glDeleteFramebuffers(1, &fbo);
    return out;
  }

  static inline SDL_Window* window = nullptr;
  static inline SDL_GLContext context = nullptr;
  test_files::scratch_dir dir{"ui"};
};

TEST_F(gl_context, rgba_and_bgra_uploads_read_back) {
  const i32 w = 5, h = 3;
  const texture_params rgba = {
      w, h, texture_rgba, GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
  const auto pixels = expected_pixels(w, h, pattern, 0, false);
  ui_texture tex{};
  ui_upload_texture(tex, pixels.data(), rgba);
  ASSERT_NE(ui_texture_id(tex), 0u);
  EXPECT_EQ(ui_gl().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // No flip is needed: the first row uploaded is GL's row 0, and glReadPixels also starts at row
  // 0.
  EXPECT_EQ(read_back(ui_texture_id(tex), w, h), pixels);

  // Re-specifying the same texture in BGRA replaces its image.
  if (has_extension("GL_EXT_texture_format_BGRA8888")) {
    const GLuint name = ui_texture_id(tex);
    texture_params bgra = rgba;
    bgra.format = texture_bgra;
    // The same picture with blue stored first. Read back as RGBA it must equal the original
    // pixels, which shows that the format was honoured and the bytes were not just copied.
    const auto swapped = expected_pixels(w, h, pattern, 1, false);
    ui_upload_texture(tex, swapped.data(), bgra);
    // The GL name must survive the second upload, so code that holds the name goes on seeing the
    // current image.
    EXPECT_EQ(ui_texture_id(tex), name);
    EXPECT_EQ(ui_gl().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(read_back(name, w, h), pixels);
  }
  ui_delete_texture(tex);
}

TEST_F(gl_context, cached_image_file_reaches_the_texture) {
  const std::string path = dir.file("pic.bmp", make_bmp(7, 4, 32, false, pattern));
  texture_params p = texture_params_default;
  ui_texture* rec = texture_cache_get(path.c_str(), p);
  ASSERT_NE(ui_texture_id(*rec), 0u);
  // The file stores its rows bottom-up, yet the texture must hold the top row first, as
  // expected_pixels gives it.
  EXPECT_EQ(read_back(ui_texture_id(*rec), 7, 4), expected_pixels(7, 4, pattern, 0, false));
  EXPECT_TRUE(texture_cache_release(rec));
}

GLuint compile(GLenum kind, const char* src) {
  const gl_functions& gl = ui_gl();
  GLuint s = gl.glCreateShader(kind);
  gl.glShaderSource(s, 1, &src, nullptr);
  gl.glCompileShader(s);
  GLint ok = 0;
  gl.glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  // A failed compile is recorded but the shader is still returned; the link check in the test then
  // stops it.
  EXPECT_TRUE(ok);
  return s;
}

// Draws `src` (a solid colour) minified onto a 2 x 2 texture: a minifying
// filter that samples mipmaps gives black when they were not generated.
TEST_F(gl_context, minified_draw_samples_the_texture_for_every_filter_pair) {
  const gl_functions& gl = ui_gl();
  const GLuint vs = compile(GL_VERTEX_SHADER,
                            "#version 100\n"
                            "attribute vec2 Position;\nattribute vec2 TexCoord;\nvarying vec2 Frag_UV;\n"
                            "void main() { Frag_UV = TexCoord; gl_Position = vec4(Position, 0.0, 1.0); }\n");
  const GLuint fs = compile(GL_FRAGMENT_SHADER,
                            "#version 100\nprecision mediump float;\n"
                            "uniform sampler2D Texture;\nvarying vec2 Frag_UV;\n"
                            "void main() { gl_FragColor = texture2D(Texture, Frag_UV); }\n");
  const GLuint prog = gl.glCreateProgram();
  gl.glAttachShader(prog, vs);
  gl.glAttachShader(prog, fs);
  gl.glLinkProgram(prog);
  GLint linked = 0;
  gl.glGetProgramiv(prog, GL_LINK_STATUS, &linked);
  ASSERT_TRUE(linked);

  // Each corner is x, y, u, v: four floats, hence the stride of 16 bytes and the texture
  // coordinates at byte 8. The positions span -1 to 1 and so fill the viewport.
  const GLfloat quad[] = {-1, -1, 0, 0, 1, -1, 1, 0, 1, 1, 1, 1, -1, 1, 0, 1};
  const GLushort indices[] = {0, 1, 2, 0, 2, 3};
  GLuint buffers[2];
  gl.glGenBuffers(2, buffers);
  gl.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  gl.glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
  const GLint pos = gl.glGetAttribLocation(prog, "Position");
  const GLint uv = gl.glGetAttribLocation(prog, "TexCoord");
  gl.glEnableVertexAttribArray(static_cast<GLuint>(pos));
  gl.glEnableVertexAttribArray(static_cast<GLuint>(uv));
  // With a buffer bound to GL_ARRAY_BUFFER the pointer argument is a byte offset into it, so
  // buffers[0] must still be bound here.
  gl.glVertexAttribPointer(static_cast<GLuint>(pos), 2, GL_FLOAT, GL_FALSE, 16, nullptr);
  gl.glVertexAttribPointer(static_cast<GLuint>(uv), 2, GL_FLOAT, GL_FALSE, 16,
                           reinterpret_cast<const void*>(8));
  gl.glUseProgram(prog);
  gl.glUniform1i(gl.glGetUniformLocation(prog, "Texture"), 0);
  gl.glActiveTexture(GL_TEXTURE0);

  ui_texture target{};
  // The target is given no pixels because each pass clears it before drawing.
  ui_upload_texture(target, nullptr,
                    {2, 2, texture_rgba, GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
  GLuint fbo = 0;
  gl.glGenFramebuffers(1, &fbo);

  // With every texel alike, any filter and any correct mipmap level must give this same colour, so
  // one expected value serves all the rows.
  const std::vector<u8> solid = [] {
    std::vector<u8> v;
    for (int i = 0; i < 16 * 16; ++i) v.insert(v.end(), {200, 100, 50, 255});
    return v;
  }();
  struct row {
    const char* name;
    GLint min, mag;
  };
  // Going from 16 to 2 pixels shrinks by 8, which is log2(8) = level 3 of the mipmaps, itself 2 x
  // 2. The first three rows read that level; the last two read only the full image.
  const row rows[] = {
      {"linear mipmap linear / nearest", GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST},
      {"linear mipmap linear / linear", GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
      {"nearest mipmap nearest / nearest", GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
      {"nearest / linear", GL_NEAREST, GL_LINEAR},
      {"linear / nearest", GL_LINEAR, GL_NEAREST},
  };
  for (const row& r : rows) {
    ui_texture src{};
    ui_upload_texture(src, solid.data(),
                      {16, 16, texture_rgba, r.min, r.mag, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
    gl.glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, ui_texture_id(target), 0);
    gl.glViewport(0, 0, 2, 2);
    // Blue is neither the source colour nor the black of a texture without its mipmaps, so a quad
    // that was not drawn can be told from one sampled wrongly.
    gl.glClearColor(0, 0, 1, 1);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    gl.glBindTexture(GL_TEXTURE_2D, ui_texture_id(src));
    gl.glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    // A row is 2 * 4 = 8 bytes, a multiple of every pack alignment GL allows, so 16 bytes are
    // enough whatever alignment is set.
    u8 got[2 * 2 * 4];
    gl.glReadPixels(0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, got);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (int i = 0; i < 4; ++i) {
      // A difference of 1 leaves room for rounding in filtering and in the conversion to bytes.
      EXPECT_NEAR(got[i * 4 + 0], 200, 1) << r.name;
      EXPECT_NEAR(got[i * 4 + 1], 100, 1) << r.name;
      EXPECT_NEAR(got[i * 4 + 2], 50, 1) << r.name;
    }
    ui_delete_texture(src);
  }
  // GL keeps an error flag until it is read, so this one check covers the whole loop.
  EXPECT_EQ(gl.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  gl.glDeleteFramebuffers(1, &fbo);
  ui_delete_texture(target);
  // The program and the enabled arrays are state of the shared context and would otherwise reach
  // the next test.
  gl.glUseProgram(0);
  gl.glDisableVertexAttribArray(static_cast<GLuint>(pos));
  gl.glDisableVertexAttribArray(static_cast<GLuint>(uv));
  gl.glDeleteBuffers(2, buffers);
  gl.glDeleteProgram(prog);
  gl.glDeleteShader(vs);
  gl.glDeleteShader(fs);
}

}  // namespace
