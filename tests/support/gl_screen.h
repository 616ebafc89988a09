#pragma once
// A hidden GL ES 2 window for the tests that draw the UI, the UI frames
// read back from it, and their comparison with a golden picture (every
// colour channel within 3 of the golden one). A suite without a window
// skips through NEED_OR_SKIP (support/skip.h), or fails under CI.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "klvr/types.h"
#include "support/golden.h"
#include "support/skip.h"
#include "support/test_images.h"
#include "ui/gl.h"
#include "ui/screen_manager.h"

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

// top: RGBA rows from the top, w x h, against tests/golden/NAME.
inline void expect_golden_screen(const std::string& name, const std::vector<u8>& top, int w, int h) {
  golden::expect_matches(name, top, w, h, golden::k_window);
}

// Spot checks on a picture read back (RGBA rows from the top, w wide):
// a pixel, and whether its colour is within `tol` of r, g, b.
struct screen_pixels {
  const std::vector<u8>& top;
  int w;
  const u8* at(int x, int y) const { return &top[(static_cast<std::size_t>(y) * w + x) * 4]; }
  bool near(int x, int y, int r, int g, int b, int tol = 8) const {
    const u8* p = at(x, y);
    return std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol;
  }
};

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
