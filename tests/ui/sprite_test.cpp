// Sprite atlases and the sprite registry: the index parser on a table of
// lines, and every id resolved against the generated fixture pictures
// (through the recording GL, which keeps the uploaded pixels).
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "klvr/base_dir.h"
#include "support/scratch_dir.h"
#include "support/stdout_capture.h"
#include "support/test_images.h"
#include "ui/fake_gl.h"
#include "ui/fixture_sprites.h"
#include "ui/sprite.h"
#include "ui/widgets/core.h"

namespace {

// One index text and what must come of it. The name labels a failure, the key is looked up after
// the parse, and want is the region found under it.
struct parse_row {
  const char* name;
  std::string text;
  const char* key;  // null: nothing stored
  sprite_region want;
  // The expected return value counts the lines stored, not the keys left: the duplicate row stores
  // two lines under one key and expects 2.
  i32 stored;
};

// A line of no or one character ends the index, and a lone carriage return counts as such a line,
// so the entry after it is not stored and the count stays 1. Three blanks are only skipped, and
// the count there reaches 2. A line without a separator, with an empty key or with fewer than four
// numbers stores nothing, while four words that are not numbers still store a region of zeros.
TEST(sprite_atlas_index, lines_of_every_form) {
  const parse_row rows[] = {
      {"mixed case key lower-cased",
       "Box_Corner_Top_Left = 1 2 3 4\n",
       "box_corner_top_left",
       {1, 2, 3, 4},
       1},
      {"runs of spaces between numbers", "a =  5   6  7   8\n", "a", {5, 6, 7, 8}, 1},
      {"trailing spaces and carriage return", "  b = 1 2 3 4  \r\n", "b", {1, 2, 3, 4}, 1},
      {"no line feed at the end", "c = 9 8 7 6", "c", {9, 8, 7, 6}, 1},
      {"later duplicate wins", "d = 1 1 1 1\nd = 2 3 4 5\n", "d", {2, 3, 4, 5}, 2},
      {"an empty line ends the index", "x = 0 0 1 1\n\ne = 4 3 2 1\n", "x", {0, 0, 1, 1}, 1},
      {"a carriage return alone ends it", "x = 0 0 1 1\r\n\r\ne = 4 3 2 1\n", "x", {0, 0, 1, 1}, 1},
      {"a line of blanks is skipped", "x = 0 0 1 1\n   \ne = 4 3 2 1\n", "e", {4, 3, 2, 1}, 2},
      {"word after the fourth number", "f = 1 2 3 8 px\n", "f", {1, 2, 3, 8}, 1},
      {"negative numbers", "g = -1 -2 3 4\n", "g", {-1, -2, 3, 4}, 1},
      {"a one-character line ends it", "x = 0 0 1 1\na\nh = 1 2 3 4\n", "x", {0, 0, 1, 1}, 1},
      {"no separator", "sprite 1 2 3 4\n", nullptr, {}, 0},
      {"three numbers", "k = 1 2 3\n", nullptr, {}, 0},
      {"not numbers give 0", "k = a b c d\n", "k", {0, 0, 0, 0}, 1},
      {"a sign alone or text before the digits gives 0", "k = - + 3 y4\n", "k", {0, 0, 3, 0}, 1},
      {"digits before text are kept", "k = 5px 6 7 8\n", "k", {5, 6, 7, 8}, 1},
      {"beyond 32 bits held at the ends",
       "k = 99999999999 -99999999999 3 4\n",
       "k",
       {2147483647.0f, -2147483648.0f, 3, 4},
       1},
      {"empty key", " = 1 2 3 4\n", nullptr, {}, 0},
      {"a value far past 256 bytes", "m = 1 2 3 4" + std::string(400, ' ') + "tail\n", "m", {1, 2, 3, 4}, 1},
  };
  for (const parse_row& r : rows) {
    SCOPED_TRACE(r.name);
    // A new atlas for each row, so that regions from an earlier row cannot satisfy the lookup or
    // break the check for an empty result.
    sprite_atlas atlas;
    atlas.name = "test";
    EXPECT_EQ(sprite_atlas_parse_text(&atlas, r.text), r.stored);
    if (!r.key) {
      EXPECT_TRUE(atlas.regions.empty());
      continue;
    }
    const sprite_region* got = sprite_atlas_find(&atlas, r.key);
    // Stops the test here on null, since the next lines read through the pointer.
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->x, r.want.x);
    EXPECT_EQ(got->y, r.want.y);
    EXPECT_EQ(got->w, r.want.w);
    EXPECT_EQ(got->h, r.want.h);
  }
}

// Keys are lower-cased when parsed but the name asked for is not, so callers must pass lower case.
// A null atlas is allowed and finds nothing.
TEST(sprite_atlas_index, lookup_is_exact) {
  sprite_atlas atlas;
  sprite_atlas_parse_text(&atlas, "Stat_Up = 1 2 3 4\n");
  EXPECT_NE(sprite_atlas_find(&atlas, "stat_up"), nullptr);
  EXPECT_EQ(sprite_atlas_find(&atlas, "Stat_Up"), nullptr);
  EXPECT_EQ(sprite_atlas_find(nullptr, "stat_up"), nullptr);
}

class sprites : public ::testing::Test {
 protected:
  // Built anew for each test. The test of the first request depends on this, as it expects no
  // atlas to exist when it starts.
  fixture_sprites pictures;
};

// The empty sprite is told by the id 0xFFFFFFFF together with zero sizes and a zero region. This
// differs from the texture cache's empty record, whose id is 0.
bool is_empty(const ui_texture* t) {
  return ui_texture_id(*t) == 0xFFFFFFFFu && t->tex_w == 0 && t->tex_h == 0 && t->region.x == 0 &&
         t->region.y == 0 && t->region.w == 0 && t->region.h == 0;
}

// Goes through the ids below the empty one. Each must give a real texture, with an id that is
// neither 0 nor the empty mark, and a region with some area.
TEST_F(sprites, every_id_resolves_against_the_generated_pictures) {
  for (sprite_id id = 0; id < sprite_empty_id; ++id) {
    const ui_texture* t = ui_get_sprite(id);
    ASSERT_NE(t, nullptr) << id;
    EXPECT_FALSE(is_empty(t)) << id;
    EXPECT_NE(ui_texture_id(*t), 0u) << id;
    EXPECT_GT(t->region.w, 0) << id;
    EXPECT_GT(t->region.h, 0) << id;
    // The region is in pixels of its texture and must end inside it: x + w may equal the texture
    // width but not pass it.
    EXPECT_LE(t->region.x + t->region.w, t->tex_w) << id;
    EXPECT_LE(t->region.y + t->region.h, t->tex_h) << id;
    // A picture with a file of its own covers the whole width of its texture, while an atlas
    // sprite may start anywhere in it.
    if (sprite_image_find(id)) {
      EXPECT_EQ(t->region.x, 0) << id;
      EXPECT_EQ(t->region.w, t->tex_w) << id;
    }
  }
  // One GL texture per file: 24 images and 9 atlases.
  EXPECT_EQ(fake_gl::calls("glTexImage2D").size(), 33u);
  for (i32 a = 0; a < sprite_atlas_count; ++a) ASSERT_NE(ui_sprite_atlas(a), nullptr);
  EXPECT_EQ(ui_sprite_atlas(7)->name, "game/weapons");
  // The weapons are ids 175 to 348, which makes 348 - 175 + 1 = 174 regions.
  EXPECT_EQ(ui_sprite_atlas(7)->regions.size(), 174u);
}

// The first and last ids of atlas 7 must share one GL texture and differ only in where they sit in
// it.
TEST_F(sprites, atlas_sprites_of_one_atlas_share_its_texture) {
  const ui_texture* a = ui_get_sprite(175);
  const ui_texture* b = ui_get_sprite(348);
  EXPECT_EQ(ui_texture_id(*a), ui_texture_id(*b));
  // Folds the corner into one number, so that two regions with the same x but another y, or the
  // reverse, still compare as different.
  EXPECT_NE(a->region.x + 1000 * a->region.y, b->region.x + 1000 * b->region.y);
}

TEST_F(sprites, empty_and_unknown_ids) {
  const ui_texture* empty = ui_get_sprite(439);
  EXPECT_EQ(empty, ui_empty_sprite());
  EXPECT_TRUE(is_empty(empty));
  // An id outside 0-439 names no sprite: null, with one warning, also when
  // an image widget is given what it names.
  for (bool widget : {false, true}) {
    // The first id past the end, the first below 0, and both ends of the int range, where a
    // careless sum or table index would go wrong.
    for (sprite_id id : {440, -1, 100000, INT_MAX, INT_MIN}) {
      SCOPED_TRACE(std::to_string(id) + (widget ? " for an image widget" : ""));
      // Made inside the loop so that each id has its own output, which is then compared whole: a
      // second warning for the same id would fail.
      test_output::stdout_capture printed;
      if (widget) {
        // The null result goes straight into the widget, which must put a picture of its own in
        // place and take a width of 0. The single expected warning comes from the sprite lookup,
        // so the widget must add none.
        const ui_image_widget* img = ui_image_widget::create(ui_get_sprite(id));
        ASSERT_NE(img->image, nullptr);
        EXPECT_EQ(img->rect.w, 0);
      } else {
        EXPECT_EQ(ui_get_sprite(id), nullptr);
      }
      const std::string out = printed.take();
      EXPECT_EQ(out, "WARNING: sprite id " + std::to_string(id) + " is outside 0-439, no picture\n");
    }
  }
  // Done while the fixture still exists, so that what the loop left in the pool is not let go
  // after the pictures are gone.
  ui_drain_autorelease_pool();
}

// Even the empty id sets up all the atlases. Other tests here use that: they ask for 439 first to
// get the index reading out of the way before they count calls or warnings.
TEST_F(sprites, first_request_of_any_id_creates_the_atlases) {
  EXPECT_EQ(ui_sprite_atlas(0), nullptr);
  ui_get_sprite(439);
  for (i32 a = 0; a < sprite_atlas_count; ++a) EXPECT_NE(ui_sprite_atlas(a), nullptr) << a;
}

TEST_F(sprites, same_record_on_repeat_new_after_unload) {
  for (sprite_id id : {0, 27}) {
    ui_texture* first = ui_get_sprite(id);
    EXPECT_EQ(ui_get_sprite(id), first);
    // Copied by value before the unload, because the record itself may change there. The byte
    // comparison includes the texture id, so the sprite resolved again must name the same GL
    // texture, with the same size and region.
    const ui_texture copy = *first;
    ui_unload_sprite(id);
    ui_texture* again = ui_get_sprite(id);
    EXPECT_EQ(std::memcmp(&copy, again, sizeof copy), 0) << id;
  }
  ui_unload_sprite(300);  // never requested: nothing happens
}

TEST_F(sprites, texture_parameters_from_the_table) {
  const struct {
    sprite_id id;
    i32 min, mag, wrap_s, wrap_t;
  } rows[] = {
      {12, GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE},
      {0, GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_CLAMP_TO_EDGE},
      {11, GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_REPEAT},
      {4, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE},
      {200, GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.id);
    // Creates the atlases without uploading their pictures. After the log is cleared, the four
    // parameter calls can only come from the one texture behind this id; for 200, an atlas sprite,
    // that is the picture of its atlas.
    ui_get_sprite(439);
    fake_gl::log().clear();
    ui_get_sprite(r.id);
    const auto p = fake_gl::calls("glTexParameteri");
    // One texture sets four parameters, in the order minifying filter, magnifying filter, wrap s,
    // wrap t. The value is the third argument of each call.
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].args[2], r.min);
    EXPECT_EQ(p[1].args[2], r.mag);
    EXPECT_EQ(p[2].args[2], r.wrap_s);
    EXPECT_EQ(p[3].args[2], r.wrap_t);
  }
}

// OpenGL ES 2 cannot repeat a texture whose sides are not powers of two; such a texture samples as
// black.
TEST_F(sprites, pictures_repeated_by_wrap_have_power_of_two_sizes) {
  for (const sprite_image_row& row : sprite_image_table()) {
    if (row.wrap_s != GL_REPEAT && row.wrap_t != GL_REPEAT) continue;
    const ui_texture* t = ui_get_sprite(row.id);
    const i32 w = static_cast<i32>(t->tex_w), h = static_cast<i32>(t->tex_h);
    // A power of two shares no bit with the number below it: 64 & 63 is 0, but 96 & 95 is 64.
    EXPECT_EQ(w & (w - 1), 0) << row.id;
    EXPECT_EQ(h & (h - 1), 0) << row.id;
  }
}

TEST_F(sprites, missing_files_give_the_empty_sprite) {
  test_files::scratch_dir dir{"ui"};
  set_base_dir(dir.dir() + "/");
  // The reset must follow the change of base directory. Without it the registry could still answer
  // from what it resolved under the old one.
  ui_sprites_reset();
  // The indexes are missing: atlas sprites have no region; the image files
  // are missing: the cache has nothing.
  for (sprite_id id : {0, 13, 200, 438}) EXPECT_TRUE(is_empty(ui_get_sprite(id))) << id;
  // A missing index still leaves an atlas object, only without regions, so callers get a pointer
  // they can search.
  EXPECT_TRUE(ui_sprite_atlas(1)->regions.empty());
  EXPECT_TRUE(fake_gl::calls("glTexImage2D").empty());
}

// An atlas picture that cannot be loaded is said once, not once for each
// of its sprites; the registry's reset asks it again.
TEST_F(sprites, an_unloadable_atlas_picture_is_said_once_for_all_its_sprites) {
  test_files::scratch_dir dir{"ui"};
  set_base_dir(dir.dir() + "/");
  std::string index;
  std::vector<sprite_id> ids;
  for (const sprite_name_row& n : sprite_name_table())
    if (n.atlas == 0 && ids.size() < 3) {
      ids.push_back(n.id);
      // Gives three sprites of atlas 0 a valid region, so that their lookup gets past the index
      // and fails only at the picture, which is never written.
      index += n.name + " = 0 0 8 8\n";
    }
  ASSERT_EQ(ids.size(), 3u);
  const std::filesystem::path index_file =
      asset_path(std::string("ui/") + atlas_dir_table()[0].name + ".txt");
  std::filesystem::create_directories(index_file.parent_path());
  std::ofstream(index_file) << index;
  // The second round shows that the reset forgets the failure: the warning must come once more,
  // and again only once for three sprites.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ui_sprites_reset();
    test_output::stdout_capture printed;
    for (const sprite_id id : ids) EXPECT_TRUE(is_empty(ui_get_sprite(id))) << id;
    const std::string out = printed.take();
    // The first and last match are the same when the text occurs once, but also when it does not
    // occur at all, so the next check is needed to rule that out.
    EXPECT_EQ(out.find("cannot load image"), out.rfind("cannot load image")) << out;
    EXPECT_NE(out.find("cannot load image"), std::string::npos) << out;
  }
}

TEST_F(sprites, a_failed_picture_is_resolved_once_until_unloaded) {
  test_files::scratch_dir dir{"ui"};
  set_base_dir(dir.dir() + "/");
  ui_sprites_reset();
  ui_get_sprite(439);  // the atlas indexes are read (and found missing) here
  const struct {
    const char* name;
    sprite_id id;
  } rows[] = {{"image file missing", 3}, {"atlas sprite missing from its index", 80}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Counts the warnings by searching on from one character past each hit.
    const auto warnings = [](const std::string& out) {
      std::size_t n = 0;
      for (std::size_t at = out.find("WARNING: "); at != std::string::npos;
           at = out.find("WARNING: ", at + 1))
        ++n;
      return n;
    };
    test_output::stdout_capture printed;
    // The failure is remembered like a success: a hundred requests must not try the file or search
    // the index again, or each would log.
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(is_empty(ui_get_sprite(r.id)));
    EXPECT_EQ(warnings(printed.take()), 1u) << "resolved (and logged) once";
    // The unload drops the remembered failure. The first request after it warns again, and the
    // second adds nothing, so the count is 1 once more.
    ui_unload_sprite(r.id);
    test_output::stdout_capture again;
    EXPECT_TRUE(is_empty(ui_get_sprite(r.id)));
    ui_get_sprite(r.id);
    EXPECT_EQ(warnings(again.take()), 1u) << "resolved again after the unload";
  }
}

}  // namespace
