#pragma once
// The generated fixture pictures as the sprite registry's folder, on the
// recording GL. Held by a test fixture: made, it installs the recording GL
// and starts the registry afresh from the fixture data folder; gone, it
// drops the registry, the texture cache and the base folder again, then
// puts the real GL back.
#include "klvr/base_dir.h"
#include "ui/fake_gl.h"
#include "ui/sprite.h"
#include "ui/texture.h"

struct fixture_sprites {
  fake_gl::scope gl;
  fixture_sprites() {
    ui_sprites_reset();
    set_base_dir(FIXTURE_DATA "/");
  }
  ~fixture_sprites() {
    ui_sprites_reset();
    texture_cache_clear();
    set_base_dir("");
  }
  fixture_sprites(const fixture_sprites&) = delete;
  fixture_sprites& operator=(const fixture_sprites&) = delete;
};
