// The screenshot writer of the test runs.
#include "app/screenshot.h"

#include <png.h>

#include <vector>

#include "klvr/log.h"
#include "ui/gl.h"

namespace {
// Set by the first failed write and not cleared by a later success, so one lost picture marks the
// whole run.
bool g_failed = false;
}  // namespace

bool write_framebuffer_png(const char* path, i32 w, i32 h) {
  // The limit of 16384 keeps a row within 65536 bytes, so the stride fits its 32-bit type.
  if (!path || w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
  const size_t row = static_cast<size_t>(w) * 4;
  std::vector<u8> pixels(row * static_cast<size_t>(h));
  const gl_functions& gl = ui_gl();
  // Rows must be packed as the buffer is: at an alignment of 8, a 3-pixel row of 12 bytes would
  // take 16 and the read would pass the buffer's end.
  gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  if (gl.glGetError() != GL_NO_ERROR) return false;
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(w);
  img.height = static_cast<png_uint_32>(h);
  img.format = PNG_FORMAT_RGBA;
  // GL rows start at the bottom: a negative stride writes them top first.
  const png_int_32 stride = -static_cast<png_int_32>(row);
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // no alpha in the window
  const int ok = png_image_write_to_file(&img, path, 0, pixels.data(), stride, nullptr);
  png_image_free(&img);
  return ok != 0;
}

void take_screenshot(const char* path, i32 w, i32 h) {
  if (write_framebuffer_png(path, w, h)) {
    log_info("screenshot \"%s\" (%d x %d)", path, w, h);
    return;
  }
  // A null path was refused above and still needs a text to print.
  log_error("cannot write the screenshot \"%s\"", path ? path : "");
  g_failed = true;
}

bool screenshot_failed() { return g_failed; }
