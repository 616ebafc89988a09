#pragma once
// Textures: the record every UI picture is drawn from, the upload of pixel
// buffers into GL textures, the texture cache that shares one GL texture per
// image file, and the application data path of UI assets.
#include <string>

#include "klvr/types.h"
#include "ui/gl.h"

// The GUI library's texture handle: the GL texture name lives in `id` (the
// low 32 bits), the rest of the word is 0.
union ui_texture_handle {
  void* ptr;
  i32 id;
};

struct ui_texture_region {
  f32 x, y, w, h;
};

// A GL texture and the part of it that one picture shows, laid out exactly as
// the GUI library's image descriptor so it can be handed over as it is.
// Id 0: no GL texture yet. A record whose region has no area draws nothing.
struct ui_texture {
  ui_texture_handle handle;
  f32 tex_w, tex_h;          // size of the whole GL texture in texels
  ui_texture_region region;  // texels from the top-left corner
};
static_assert(sizeof(void*) != 8 || sizeof(ui_texture) == 32, "ui_texture must match the image descriptor");

inline u32 ui_texture_id(const ui_texture& tex) { return static_cast<u32>(tex.handle.id); }
inline void ui_texture_set_id(ui_texture& tex, u32 id) {
  tex.handle.ptr = nullptr;
  tex.handle.id = static_cast<i32>(id);
}

// Pixel formats of `texture_params`.
enum texture_format : i32 {
  texture_rgba = 0,    // GL_RGBA, unsigned bytes R, G, B, A
  texture_bgra = 1,    // GL_BGRA_EXT, unsigned bytes B, G, R, A
  texture_rgb565 = 2,  // GL_RGB, GL_UNSIGNED_SHORT_5_6_5 words
};

struct texture_params {
  i32 width, height;  // pixel buffer size; the cache writes the image size here
  i32 format;         // texture_format
  i32 min_filter, mag_filter;
  i32 wrap_s, wrap_t;
};
static_assert(sizeof(texture_params) == 28);

// The defaults of `ui_load_texture`: RGBA, linear filters, clamped edges.
constexpr texture_params texture_params_default = {
    0, 0, texture_rgba, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};

// Whether an upload with these filters generates mipmaps: when the
// minifying filter is not GL_LINEAR and the magnifying filter is not
// GL_NEAREST (so GL_NEAREST with GL_LINEAR gets them), and always when the
// minifying filter is one of the four mipmap filters, which samples
// nothing without them.
bool texture_gets_mipmaps(i32 min_filter, i32 mag_filter);

// Creates the GL texture of `tex` when its id is 0, otherwise re-specifies
// the same one, with level 0 from `pixels` (width x height of `params`);
// mipmaps are generated after it as `texture_gets_mipmaps` says. `tex_w`, `tex_h` and `region` are not touched; the texture stays
// bound to GL_TEXTURE_2D.
void ui_upload_texture(ui_texture& tex, const void* pixels, const texture_params& params);

// Deletes the GL texture of `tex` and sets its id to 0; nothing for id 0.
void ui_delete_texture(ui_texture& tex);

// The cached record of the image file at `path` (the full path), decoded
// and uploaded on the first request with `params` (its format is the decode
// mode; width and height receive the image size). Later requests return the
// same record and ignore their parameters. A file that is missing or cannot
// be decoded is logged and gives the shared empty record (id 0, no size, no
// region: it draws nothing); nothing is cached for it, so a later request
// tries the file again.
ui_texture* texture_cache_get(const char* path, texture_params& params);

// Fills `out` from the cached record of `path` (loaded with `params`, or
// the defaults when null): handle and size copied, region the whole
// texture. The copy shares the cache's GL texture and owns nothing.
void ui_load_texture(ui_texture& out, const char* path, const texture_params* params);

// Removes the cache entry whose record is `rec` (pointer identity), deleting
// its GL texture; false and nothing changed when no entry holds `rec`.
bool texture_cache_release(const ui_texture* rec);

// Deletes every cached GL texture and empties the cache (program end).
void texture_cache_clear();

// The record handed out for images that cannot be loaded.
const ui_texture* texture_cache_empty();
