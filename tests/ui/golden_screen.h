#pragma once
// Compares a screen picture with its golden PNG in tests/golden/: every
// colour channel within 3 of the golden one. KLVR_REGEN_GOLDEN=1 writes the
// picture as the new golden file instead (look at it before committing).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "klvr/types.h"
#include "ui/gl.h"
#include "ui/image.h"
#include "ui/screen_manager.h"
#include "ui/test_images.h"

// A hidden OpenGL ES 2 window on SDL's offscreen driver for a test suite.
// It lives as long as the process: tearing it down unloads the GL driver,
// whose own allocations then read as leaks of an unknown module.
struct gl_test_window {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;

  // Opens the window and its context once; later calls do nothing.
  void open(const char* name, int w, int h) {
    if (window) return;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window = SDL_CreateWindow(name, 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) context = SDL_GL_CreateContext(window);
  }
  // Makes the context current for the UI's GL table; false without one.
  bool use() const {
    if (!context) return false;
    ui_set_gl(nullptr);
    SDL_GL_MakeCurrent(window, context);
    return true;
  }
};

// top: RGBA rows from the top, w x h.
inline void expect_golden_screen(const std::string& name, const std::vector<u8>& top, int w, int h) {
  const auto at = [&](int x, int y) { return &top[(static_cast<std::size_t>(y) * w + x) * 4]; };
  const std::string path = std::string(KLVR_SOURCE_DIR) + "/tests/golden/" + name;
  if (const char* regen = std::getenv("KLVR_REGEN_GOLDEN"); regen && std::string(regen) == "1") {
    const auto png = test_images::make_png(w, h, [&](i32 x, i32 y) {
      const u8* p = at(x, y);
      return test_images::rgba(p[0], p[1], p[2], 255);
    });
    ASSERT_TRUE(test_images::write_file(path, png));
    return;
  }
  image_data* want = load_image(path.c_str(), image_rgba);
  ASSERT_NE(want, nullptr) << "missing golden " << path << " (KLVR_REGEN_GOLDEN=1 makes it)";
  ASSERT_EQ(want->width, w);
  ASSERT_EQ(want->height, h);
  int worst = 0, off = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k) {
        const int d = std::abs(int{at(x, y)[k]} - int{want->pixels[y * want->stride + x * 4 + k]});
        worst = std::max(worst, d);
        if (d > 3) ++off;
      }
  free_image(want);
  EXPECT_EQ(off, 0) << name << ": channels off by more than 3 (worst " << worst << ")";
}

// Draws `frames` UI frames over a dark grey screen of w x h and returns the
// last one as RGBA rows from the top.
inline std::vector<u8> draw_ui_frames(int frames, int w, int h) {
  const gl_functions& gl = ui_gl();
  for (int frame = 0; frame < frames; ++frame) {
    gl.glViewport(0, 0, w, h);
    gl.glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    ui_frame();
  }
  EXPECT_EQ(gl.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  std::vector<u8> got(static_cast<std::size_t>(w) * h * 4), top(got.size());
  gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, got.data());
  for (int y = 0; y < h; ++y)
    std::memcpy(&top[static_cast<std::size_t>(y) * w * 4], &got[static_cast<std::size_t>(h - 1 - y) * w * 4],
                static_cast<std::size_t>(w) * 4);
  return top;
}
