/*
 * Uploads pixel buffers into GL textures and keeps one shared texture per image path. A cache
 * request returns the stored record or decodes the file, uploads it and stores the result; a
 * failed load stores nothing. The cache owns its GL textures, and ui_load_texture hands out copies
 * that only borrow the name, so a copy must not be used once its entry is released or the cache
 * cleared. Uploads and deletions need a current GL context.
 */
#include "ui/texture.h"

#include <cstdio>
#include <memory>
#include <unordered_map>

#include "klvr/base_dir.h"
#include "klvr/log.h"
#include "ui/image.h"

namespace {

struct texture_cache {
  // Records are held by pointer, so their addresses stay the same while the map grows; callers
  // keep them, and texture_cache_release compares them.
  std::unordered_map<std::string, std::unique_ptr<ui_texture>> entries;
};

texture_cache& cache() {
  static texture_cache instance;
  return instance;
}

// Handed out (reset each time) for images that cannot be loaded.
ui_texture empty_record;

struct gl_format {
  GLenum format;
  GLenum type;
};

gl_format format_of(i32 format) {
  switch (format) {
    case texture_rgba: return {GL_RGBA, GL_UNSIGNED_BYTE};
    case texture_bgra: return {GL_BGRA_EXT, GL_UNSIGNED_BYTE};
    case texture_rgb565: return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    default: return {0, 0};  // rejected by the GL: the texture keeps no image
  }
}

}  // namespace

bool texture_gets_mipmaps(i32 min_filter, i32 mag_filter) {
  switch (min_filter) {
    case GL_NEAREST_MIPMAP_NEAREST:
    case GL_LINEAR_MIPMAP_NEAREST:
    case GL_NEAREST_MIPMAP_LINEAR:
    case GL_LINEAR_MIPMAP_LINEAR: return true;
    default: return min_filter != GL_LINEAR && mag_filter != GL_NEAREST;
  }
}

void ui_upload_texture(ui_texture& tex, const void* pixels, const texture_params& params) {
  const gl_functions& gl = ui_gl();
  // Id 0 means no texture yet. Keeping an existing name lets copies of the record see the new
  // picture.
  if (ui_texture_id(tex) == 0) {
    GLuint name = 0;
    gl.glGenTextures(1, &name);
    ui_texture_set_id(tex, name);
  }
  // The calls below act on whichever texture is bound, so the bind must come first.
  gl.glBindTexture(GL_TEXTURE_2D, ui_texture_id(tex));
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, params.min_filter);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, params.mag_filter);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, params.wrap_s);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, params.wrap_t);
  const gl_format f = format_of(params.format);
  // The pixel format also serves as the internal format; OpenGL ES requires the two to match for
  // unsized formats.
  gl.glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.format), params.width, params.height, 0, f.format,
                  f.type, pixels);
  // The smaller levels are computed from level 0, so this must follow each upload, or they would
  // still show the previous picture.
  if (texture_gets_mipmaps(params.min_filter, params.mag_filter)) gl.glGenerateMipmap(GL_TEXTURE_2D);
}

void ui_delete_texture(ui_texture& tex) {
  const GLuint name = ui_texture_id(tex);
  if (name == 0) return;
  ui_gl().glDeleteTextures(1, &name);
  // With the id back at 0 a second delete does nothing and a later upload creates a new texture.
  // Other copies of the record keep the old name.
  ui_texture_set_id(tex, 0);
}

ui_texture* texture_cache_get(const char* path, texture_params& params) {
  const std::string key = path ? path : "";
  auto& entries = cache().entries;
  // On a hit `params` is left untouched, so its width and height are not the image size.
  if (auto it = entries.find(key); it != entries.end() && it->second) return it->second.get();

  image_data* img = path ? load_image(path, params.format) : nullptr;
  if (!img) {
    log_warning_once("texture_cache_get(): cannot load image \"%s\".", key.c_str());
    // The shared record is handed out writable, so anything an earlier caller put in it is wiped
    // before it is returned again.
    empty_record = ui_texture{};
    return &empty_record;
  }
  params.width = img->width;
  params.height = img->height;
  auto rec = std::make_unique<ui_texture>();
  rec->tex_w = static_cast<f32>(img->width);
  rec->tex_h = static_cast<f32>(img->height);
  rec->region = {0.0f, 0.0f, rec->tex_w, rec->tex_h};
  // glTexImage2D copies the pixels before it returns, so the image can be freed right after.
  ui_upload_texture(*rec, img->pixels, params);
  free_image(img);
  ui_texture* out = rec.get();
  entries[key] = std::move(rec);
  return out;
}

void ui_load_texture(ui_texture& out, const char* path, const texture_params* params) {
  // Works on a copy because the cache writes the image size into its parameters; the caller's stay
  // unchanged.
  texture_params p = params ? *params : texture_params_default;
  const ui_texture* rec = texture_cache_get(path, p);
  out = ui_texture{};
  out.handle = rec->handle;
  out.tex_w = rec->tex_w;
  out.tex_h = rec->tex_h;
  out.region = {0.0f, 0.0f, rec->tex_w, rec->tex_h};
}

bool texture_cache_release(const ui_texture* rec) {
  auto& entries = cache().entries;
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->second.get() != rec) continue;
    ui_delete_texture(*it->second);
    // Destroys the record itself, so `rec` dangles from here on. The iterator is invalid too,
    // which is why the loop ends at once.
    entries.erase(it);
    return true;
  }
  return false;
}

void texture_cache_clear() {
  auto& entries = cache().entries;
  for (auto& [path, rec] : entries)
    if (rec) ui_delete_texture(*rec);
  entries.clear();
}

const ui_texture* texture_cache_empty() { return &empty_record; }
