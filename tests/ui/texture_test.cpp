// Texture upload and the texture cache, against the recording GL.
#include <gtest/gtest.h>

#include "klvr/base_dir.h"
#include "support/scratch_dir.h"
#include "support/stdout_capture.h"
#include "support/test_images.h"
#include "ui/fake_gl.h"
#include "ui/texture.h"

using namespace test_images;
using fake_gl::call;

namespace {

class textures : public ::testing::Test {
 protected:
  // The cache outlives a test, so it is emptied here, while the recording GL still exists to take
  // the deletes. A cached record left over would also change the counts in the next test.
  void TearDown() override { texture_cache_clear(); }
  fake_gl::scope gl;
  test_files::scratch_dir dir{"ui"};
};

// A fixed size of 4 x 2 with a different wrap mode on each axis, so that swapping width and height
// or s and t shows up in the recorded calls.
texture_params params(i32 min, i32 mag, i32 format = texture_rgba) {
  return {4, 2, format, min, mag, GL_CLAMP_TO_EDGE, GL_REPEAT};
}

// The texture must be bound before its parameters and image are set, since those calls act on the
// bound texture, and the mipmaps can be made only once the image is there. The whole log is
// compared, so an extra call fails too.
TEST_F(textures, upload_makes_binds_sets_and_specifies_in_order) {
  ui_texture tex{};
  const u8 pixels[4 * 2 * 4] = {};
  ui_upload_texture(tex, pixels, params(GL_NEAREST, GL_LINEAR));
  EXPECT_EQ(ui_texture_id(tex), 1u);
  const std::vector<call> want = {
      {"glGenTextures", {1}, {}},
      {"glBindTexture", {GL_TEXTURE_2D, 1}, {}},
      {"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST}, {}},
      {"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR}, {}},
      {"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE}, {}},
      {"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT}, {}},
      {"glTexImage2D", {GL_TEXTURE_2D, 0, GL_RGBA, 4, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE}, {}},
      {"glGenerateMipmap", {GL_TEXTURE_2D}, {}},
  };
  EXPECT_EQ(fake_gl::log(), want);
}

// Mipmaps when the minifying filter is not linear and the magnifying
// filter is not nearest, and whenever the minifying filter samples them.
TEST_F(textures, mipmaps_follow_both_filters) {
  struct row {
    const char* name;
    i32 min, mag;
    bool mipmaps;
  };
  const row rows[] = {
      {"nearest / nearest", GL_NEAREST, GL_NEAREST, false},
      {"nearest / linear", GL_NEAREST, GL_LINEAR, true},
      {"linear / nearest", GL_LINEAR, GL_NEAREST, false},
      {"linear / linear", GL_LINEAR, GL_LINEAR, false},
      {"linear mipmap linear / linear (font pages)", GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, true},
      {"linear mipmap linear / nearest", GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST, true},
      {"nearest mipmap nearest / nearest", GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST, true},
      {"linear mipmap nearest / linear", GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, true},
      {"nearest mipmap linear / nearest", GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST, true},
  };
  for (const row& r : rows) {
    fake_gl::log().clear();
    ui_texture tex{};
    // Null pixels are enough, as only the calls are looked at. GL takes null as a request for
    // storage without contents.
    ui_upload_texture(tex, nullptr, params(r.min, r.mag));
    const auto& log = fake_gl::log();
    ASSERT_FALSE(log.empty());
    if (r.mipmaps) {
      // The mipmaps must come last, right after the image, because they are computed from it.
      EXPECT_EQ(log.back(), (call{"glGenerateMipmap", {GL_TEXTURE_2D}, {}})) << r.name;
      EXPECT_EQ(log[log.size() - 2].name, "glTexImage2D") << r.name;  // after the upload
    } else {
      EXPECT_TRUE(fake_gl::calls("glGenerateMipmap").empty()) << r.name;
    }
  }
}

// The same GL format is passed twice, as the internal format and as the format of the pixels,
// which OpenGL ES requires to match. An unknown format is still sent, with 0 for format and type.
TEST_F(textures, formats_map_to_gl_format_and_type) {
  struct row {
    const char* name;
    i32 format;
    GLenum gl_format, gl_type;
  };
  const row rows[] = {
      {"rgba", texture_rgba, GL_RGBA, GL_UNSIGNED_BYTE},
      {"bgra", texture_bgra, GL_BGRA_EXT, GL_UNSIGNED_BYTE},
      {"rgb 5-6-5", texture_rgb565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
      {"unknown: rejected by the GL", 3, 0, 0},
  };
  for (const row& r : rows) {
    fake_gl::log().clear();
    ui_texture tex{};
    ui_upload_texture(tex, nullptr, params(GL_LINEAR, GL_LINEAR, r.format));
    const auto img = fake_gl::calls("glTexImage2D");
    ASSERT_EQ(img.size(), 1u);
    EXPECT_EQ(img[0].args,
              (std::vector<std::int64_t>{GL_TEXTURE_2D, 0, r.gl_format, 4, 2, 0, r.gl_format, r.gl_type}))
        << r.name;
  }
}

// A record with an id keeps it: the upload binds 7 and generates no new name. The parameters say 4
// x 2, but tex_w stays 3 and the region stays too, so callers set the size and region themselves.
TEST_F(textures, reupload_keeps_the_name_and_the_record) {
  ui_texture tex{};
  ui_texture_set_id(tex, 7);
  tex.tex_w = 3;
  tex.region = {1, 2, 3, 4};
  ui_upload_texture(tex, nullptr, params(GL_LINEAR, GL_LINEAR));
  EXPECT_EQ(ui_texture_id(tex), 7u);
  EXPECT_TRUE(fake_gl::calls("glGenTextures").empty());
  EXPECT_EQ(fake_gl::calls("glBindTexture")[0].args[1], 7);
  EXPECT_EQ(tex.tex_w, 3.0f);
  EXPECT_EQ(tex.region.h, 4.0f);
}

// Id 0 means no texture and makes no GL call. The id is set back to 0 after a delete, so a second
// delete of the same record does nothing.
TEST_F(textures, delete_only_what_exists) {
  ui_texture none{};
  ui_delete_texture(none);
  EXPECT_TRUE(fake_gl::log().empty());
  ui_texture tex{};
  ui_texture_set_id(tex, 9);
  ui_delete_texture(tex);
  EXPECT_EQ(fake_gl::log(), (std::vector<call>{{"glDeleteTextures", {1, 9}, {}}}));
  EXPECT_EQ(ui_texture_id(tex), 0u);
}

TEST_F(textures, cache_keeps_one_record_per_path_with_the_first_parameters) {
  const std::string path = dir.file("a.png", make_png(5, 3, pattern));
  texture_params first = params(GL_NEAREST, GL_NEAREST);
  // Cleared first, so that the 5 and 3 read afterwards can only have come from the loaded image.
  first.width = first.height = 0;
  ui_texture* rec = texture_cache_get(path.c_str(), first);
  EXPECT_EQ(first.width, 5);  // the load leaves the image size
  EXPECT_EQ(first.height, 3);
  EXPECT_EQ(ui_texture_id(*rec), 1u);
  EXPECT_EQ(rec->tex_w, 5.0f);
  EXPECT_EQ(rec->tex_h, 3.0f);
  EXPECT_EQ(rec->region.w, 5.0f);
  EXPECT_EQ(rec->region.h, 3.0f);

  // The path alone is the key of the cache. Requests with other filters or another format get the
  // same record, and the texture keeps the settings of the first.
  for (texture_params later : {params(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, texture_bgra),
                               params(GL_LINEAR, GL_LINEAR, texture_rgb565)}) {
    const texture_params before = later;
    EXPECT_EQ(texture_cache_get(path.c_str(), later), rec);
    // Compares the whole struct, so the width stays at the 4 passed in and is not set to the
    // image's 5. Callers that want the size must read it from the record.
    EXPECT_EQ(std::memcmp(&later, &before, sizeof later), 0);  // a hit leaves them unchanged
  }
  EXPECT_EQ(fake_gl::calls("glGenTextures").size(), 1u);
  EXPECT_TRUE(fake_gl::calls("glGenerateMipmap").empty());
  // The log holds every request so far, so a linear filter from one of the later ones would be
  // seen here. The second argument names the parameter and the third is its value.
  for (const call& c : fake_gl::calls("glTexParameteri")) {
    if (c.args[1] == GL_TEXTURE_MIN_FILTER || c.args[1] == GL_TEXTURE_MAG_FILTER) {
      EXPECT_EQ(c.args[2], GL_NEAREST);
    }
  }
  const auto img = fake_gl::calls("glTexImage2D");
  ASSERT_EQ(img.size(), 1u);
  EXPECT_EQ(img[0].pixels, expected_pixels(5, 3, pattern, 0, false));
}

// The format chooses both the byte order of the decoded pixels and the GL format. The two are
// checked together, since a mismatch would swap red and blue.
TEST_F(textures, cache_decodes_in_the_format_of_the_first_request) {
  const std::string path = dir.file("b.bmp", make_bmp(4, 4, 32, false, pattern));
  texture_params p = params(GL_LINEAR, GL_LINEAR, texture_bgra);
  texture_cache_get(path.c_str(), p);
  const auto img = fake_gl::calls("glTexImage2D");
  ASSERT_EQ(img.size(), 1u);
  EXPECT_EQ(img[0].args[2], GL_BGRA_EXT);
  EXPECT_EQ(img[0].pixels, expected_pixels(4, 4, pattern, 1, false));
}

TEST_F(textures, unloadable_images_give_the_empty_record_uncached) {
  const std::string missing = dir.path("missing.png");
  const std::string broken = dir.file("broken.bmp", {'B', 'M', 1, 2, 3});
  // A file that does not exist, one too short for its header, and one with an extension and
  // contents that do not load: all three end in the same warning and the same empty record.
  for (const std::string& path : {missing, broken, dir.file("x.gif", {1})}) {
    texture_params p = params(GL_LINEAR, GL_LINEAR);
    test_output::stdout_capture printed;
    ui_texture* rec = texture_cache_get(path.c_str(), p);
    const std::string out = printed.take();
    EXPECT_EQ(out, "WARNING: texture_cache_get(): cannot load image \"" + path + "\".\n");
    ASSERT_EQ(rec, texture_cache_empty());
    EXPECT_EQ(ui_texture_id(*rec), 0u);
    EXPECT_EQ(rec->region.w * rec->region.h, 0.0f);  // draws nothing
    EXPECT_EQ(p.width, 4);                           // nothing was loaded into the parameters
    // The empty record is not an entry of the cache, so a release must refuse it and delete
    // nothing.
    EXPECT_FALSE(texture_cache_release(rec));
  }
  EXPECT_TRUE(fake_gl::log().empty());

  // A caller scribbling on the empty record does not leak into the next one.
  texture_params p = params(GL_LINEAR, GL_LINEAR);
  test_output::stdout_capture printed;
  // All failed loads return this one record, so a change made through it has to be undone at the
  // next failure.
  texture_cache_get(missing.c_str(), p)->region.w = 50;
  EXPECT_EQ(texture_cache_get(missing.c_str(), p)->region.w, 0.0f);
  printed.take();

  // Not cached: once the file exists it loads.
  write_file(missing, make_png(2, 2, pattern));
  ui_texture* rec = texture_cache_get(missing.c_str(), p);
  EXPECT_NE(rec, texture_cache_empty());
  // The first texture name is still free, which shows that none of the failed loads generated one.
  EXPECT_EQ(ui_texture_id(*rec), 1u);
}

TEST_F(textures, load_texture_copies_and_release_needs_the_cache_record) {
  const std::string path = dir.file("c.png", make_png(6, 2, pattern));
  ui_texture copy{};
  // Filled with other values, so that the checks below show that the load replaces the whole
  // region.
  copy.region = {9, 9, 9, 9};
  // Null parameters stand for the defaults. The cache keeps its own record, and the caller gets a
  // copy that carries the same texture id.
  ui_load_texture(copy, path.c_str(), nullptr);
  EXPECT_EQ(ui_texture_id(copy), 1u);
  EXPECT_EQ(copy.tex_w, 6.0f);
  EXPECT_EQ(copy.region.x, 0.0f);
  EXPECT_EQ(copy.region.w, 6.0f);
  EXPECT_EQ(copy.region.h, 2.0f);
  // The defaults: linear filters, clamped edges.
  const auto tp = fake_gl::calls("glTexParameteri");
  ASSERT_EQ(tp.size(), 4u);
  EXPECT_EQ(tp[0].args[2], GL_LINEAR);
  EXPECT_EQ(tp[1].args[2], GL_LINEAR);
  EXPECT_EQ(tp[2].args[2], GL_CLAMP_TO_EDGE);
  EXPECT_EQ(tp[3].args[2], GL_CLAMP_TO_EDGE);

  // A release goes by the address of the record and not by its texture id. The copy has the right
  // id but must be refused, or one holder could delete a texture that others still use.
  EXPECT_FALSE(texture_cache_release(&copy));
  EXPECT_TRUE(fake_gl::calls("glDeleteTextures").empty());

  texture_params p = texture_params_default;
  // The path is already cached, so this returns the cache's own record, and releasing it deletes
  // texture 1.
  ui_texture* rec = texture_cache_get(path.c_str(), p);
  EXPECT_TRUE(texture_cache_release(rec));
  EXPECT_EQ(fake_gl::calls("glDeleteTextures"), (std::vector<call>{{"glDeleteTextures", {1, 1}, {}}}));
  EXPECT_FALSE(texture_cache_release(rec));
  // Gone from the cache: the next request loads again, with a new name.
  EXPECT_EQ(ui_texture_id(*texture_cache_get(path.c_str(), p)), 2u);
}

TEST_F(textures, clear_deletes_every_cached_texture) {
  texture_params p = texture_params_default;
  texture_cache_get(dir.file("d1.png", make_png(2, 2, pattern)).c_str(), p);
  texture_cache_get(dir.file("d2.bmp", make_bmp(2, 2, 24, false, pattern)).c_str(), p);
  texture_cache_clear();
  auto deleted = fake_gl::calls("glDeleteTextures");
  ASSERT_EQ(deleted.size(), 2u);
  // The order of the deletes is not fixed, so the two ids are checked by their sum: 1 + 2 = 3.
  EXPECT_EQ(deleted[0].args[1] + deleted[1].args[1], 1 + 2);
  // A second clear finds nothing left, so the count of deletes stays at 2.
  texture_cache_clear();
  EXPECT_EQ(fake_gl::calls("glDeleteTextures").size(), 2u);
}

// The layout is fixed: 8 bytes of handle, two floats at 8 and 12, and a region of four floats from
// 16 on, which makes 8 + 4 + 4 + 16 = 32. A new or moved field breaks it.
TEST(ui_texture_layout, matches_the_gui_image_descriptor) {
  EXPECT_EQ(sizeof(ui_texture), 32u);
  EXPECT_EQ(offsetof(ui_texture, tex_w), 8u);
  EXPECT_EQ(offsetof(ui_texture, tex_h), 12u);
  EXPECT_EQ(offsetof(ui_texture, region), 16u);
  ui_texture t{};
  // All bits of the handle are set first, so a write of only the low 32 bits would leave ones in
  // the upper half and fail the check.
  t.handle.ptr = reinterpret_cast<void*>(~std::uintptr_t{0});
  ui_texture_set_id(t, 0xFFFFFFFFu);
  std::uint64_t word = 0;
  std::memcpy(&word, &t.handle, 8);
  EXPECT_EQ(word, 0xFFFFFFFFull);  // the id in the low half, the rest 0
}

}  // namespace
