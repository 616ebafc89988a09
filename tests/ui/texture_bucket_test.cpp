// Texture sets: numbering from 1, sorted names, the active-set stack, what
// a set deletes when freed, and the guarded misuse (unknown names, indices
// past the entries, an empty stack), against the recording GL.
#include <gtest/gtest.h>

#include "support/scratch_dir.h"
#include "support/stdout_capture.h"
#include "support/test_images.h"
#include "ui/fake_gl.h"
#include "ui/texture_bucket.h"

using namespace test_images;
using fake_gl::call;

namespace {

class buckets : public ::testing::Test {
 protected:
  // The sets and the cache outlive a test, so both are emptied here. This runs before the members
  // are destroyed, so the deletes still go to the recording GL.
  void TearDown() override {
    bucket_reset();
    texture_cache_clear();
  }
  fake_gl::scope gl;
  test_files::scratch_dir dir{"ui"};
};

// Lists the names in the order of the set list, with no sorting here, so the tests see the order
// that the list itself keeps.
std::vector<std::string> names() {
  std::vector<std::string> out;
  for (const texture_bucket& b : bucket_list()) out.push_back(b.name);
  return out;
}

// Entry 0 is a placeholder in each set, which leaves index 0 free to mean failure. The first load
// therefore gives 1 and the new slot 2.
TEST_F(buckets, new_sets_have_one_empty_entry_and_number_from_one) {
  bucket_create_default("game_bucket");
  const texture_bucket& b = bucket_list()[0];
  EXPECT_EQ(b.textures.size(), 1u);
  EXPECT_EQ(ui_texture_id(b.textures[0]), 0u);
  EXPECT_FALSE(b.live[0]);
  EXPECT_EQ(b.min_filter, GL_LINEAR);
  EXPECT_EQ(b.mag_filter, GL_NEAREST);
  const std::string png = dir.file("a.png", make_png(4, 2, pattern));
  EXPECT_EQ(bucket_load("game_bucket", png), 1);
  EXPECT_EQ(bucket_add_slot("game_bucket"), 2);
  // A failed load still takes up an entry and returns its index, so later indices do not depend on
  // whether a file was there. Only the texture id of 0 shows the failure.
  EXPECT_EQ(bucket_load("game_bucket", dir.path("missing.png")), 3);  // an empty entry
  const texture_bucket& after = bucket_list()[0];
  EXPECT_EQ(after.textures[1].tex_w, 4.0f);
  EXPECT_EQ(after.textures[1].region.h, 2.0f);
  EXPECT_EQ(ui_texture_id(after.textures[3]), 0u);
}

TEST_F(buckets, sets_stay_sorted_by_name_with_ids_in_creation_order) {
  // Ids are never reused, so they count on from the first set made here.
  bucket_create_default("b");
  // Read while "b" is the only set; the next one created sorts before it and moves it away from
  // index 0.
  const i32 first = bucket_list()[0].id;
  bucket_create_default("a");
  bucket_create_default("ab");
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "ab", "b"}));
  // Created in the order b, a, ab and listed as a, ab, b, the sets have the ids first + 1, first +
  // 2 and first. An index into the list is therefore not an id and changes as sets are added.
  EXPECT_EQ(bucket_list()[0].id, first + 1);
  EXPECT_EQ(bucket_list()[1].id, first + 2);
  EXPECT_EQ(bucket_list()[2].id, first);
  bucket_create({"ab"}, {GL_NEAREST, GL_NEAREST});  // a second "ab" goes first
  EXPECT_EQ(bucket_list()[1].id, first + 3);
  EXPECT_EQ(bucket_list()[2].id, first + 2);
}

// Sets are pushed by name and the last one pushed is active. A pop brings back the one below it,
// so each push needs its own pop to leave the depth at 0.
TEST_F(buckets, the_stack_chooses_the_active_set) {
  bucket_create_default("game_bucket");
  bucket_create({"EnGothic"}, {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR});
  bucket_push("game_bucket");
  bucket_push("EnGothic");
  ASSERT_NE(bucket_top(), nullptr);
  EXPECT_EQ(bucket_top()->name, "EnGothic");
  bucket_pop();
  EXPECT_EQ(bucket_top()->name, "game_bucket");
  bucket_pop();
  EXPECT_EQ(bucket_stack_depth(), 0u);
}

TEST_F(buckets, upload_creates_once_then_respecifies_and_keeps_the_region) {
  bucket_create_default("librarian_bucket");
  const int slot = bucket_add_slot("librarian_bucket");
  // Four bytes for each pixel: 96 * 112 * 4 = 43008.
  std::vector<u8> pixels(96 * 112 * 4, 7);
  bucket_upload("librarian_bucket", slot, pixels.data(), 96, 112, texture_rgba);
  const u32 id = ui_texture_id(bucket_list()[0].textures[slot]);
  EXPECT_NE(id, 0u);
  // The slot already has a texture id, so this upload fills the same texture again: one name
  // generated, two images specified.
  bucket_upload("librarian_bucket", slot, pixels.data(), 96, 112, texture_rgba);
  const ui_texture& tex = bucket_list()[0].textures[slot];
  EXPECT_EQ(ui_texture_id(tex), id);
  EXPECT_EQ(tex.tex_w, 96.0f);
  EXPECT_EQ(tex.tex_h, 112.0f);
  // An upload sets the texture size but leaves the region as it was, here zero. Whoever draws from
  // the slot has to set the region.
  EXPECT_EQ(tex.region.w, 0.0f);
  EXPECT_EQ(fake_gl::calls("glGenTextures").size(), 1u);
  EXPECT_EQ(fake_gl::calls("glTexImage2D").size(), 2u);
}

// A set owns the textures uploaded into its slots, while those it loaded from files belong to the
// cache. Freeing it may delete only the first kind.
TEST_F(buckets, free_deletes_only_its_own_uploads_each_once) {
  bucket_create_default("game_bucket");
  const std::string png = dir.file("sheet.png", make_png(4, 4, pattern));
  const int loaded = bucket_load("game_bucket", png);
  const int slot = bucket_add_slot("game_bucket");
  bucket_add_slot("game_bucket");  // never uploaded: nothing to delete
  std::vector<u8> pixels(2 * 2 * 4, 1);
  bucket_upload("game_bucket", slot, pixels.data(), 2, 2, texture_rgba);
  // Both ids are read now, because the set and its entries are gone after the free.
  const u32 cache_id = ui_texture_id(bucket_list()[0].textures[loaded]);
  const u32 own_id = ui_texture_id(bucket_list()[0].textures[slot]);
  fake_gl::log().clear();
  bucket_free("game_bucket");
  // Compares the whole log: a delete of the cached texture, or one for the slot without an upload,
  // would show up as an extra call.
  EXPECT_EQ(fake_gl::log(), (std::vector<call>{{"glDeleteTextures", {1, own_id}, {}}}));
  EXPECT_TRUE(bucket_list().empty());
  // The cache still holds its texture for the next user.
  texture_params p = texture_params_default;
  // The same id as before the free means that the cache answered from its record and did not load
  // the file again.
  EXPECT_EQ(ui_texture_id(*texture_cache_get(png.c_str(), p)), cache_id);
}

// The results are kept in variables and checked only after the output is taken, because gtest
// prints its failures to stdout too, where they would land in the captured text.
TEST_F(buckets, misuse_is_logged_and_changes_nothing) {
  bucket_create_default("b");
  bucket_create_default("d");
  std::vector<u8> pixels(4, 0);
  test_output::stdout_capture printed;
  // "c" sorts between "b" and "d", so a search that stops at the first name not below it lands on
  // "d" and must still compare the names.
  const int missing_load = bucket_load("c", "x.png");        // falls between two sets
  const int missing_slot = bucket_add_slot("zzz");           // past the end
  bucket_upload("b", 1, pixels.data(), 1, 1, texture_rgba);  // past the entries
  bucket_upload("b", 0, pixels.data(), 1, 1, texture_rgba);  // entry 0 is no texture
  bucket_free("a");
  bucket_pop();
  texture_bucket* top_empty = bucket_top();
  // An unknown name still takes a place on the stack. If it did not, the pop that belongs to it
  // would remove the set of an outer caller.
  bucket_push("nope");  // balanced with the pop below, no active set
  texture_bucket* top_unknown = bucket_top();
  const ui_texture* tex_unknown = bucket_texture(1);
  bucket_pop();
  bucket_push("b");
  // Set "b" has only its placeholder, so both index 0 and index 5 must give null although a set is
  // active.
  const ui_texture* tex_zero = bucket_texture(0);
  const ui_texture* tex_past = bucket_texture(5);
  bucket_pop();
  const std::string log = printed.take();
  EXPECT_EQ(missing_load, 0);
  EXPECT_EQ(missing_slot, 0);
  EXPECT_EQ(top_empty, nullptr);
  EXPECT_EQ(top_unknown, nullptr);
  EXPECT_EQ(tex_unknown, nullptr);
  EXPECT_EQ(tex_zero, nullptr);
  EXPECT_EQ(tex_past, nullptr);
  EXPECT_EQ(names(), (std::vector<std::string>{"b", "d"}));
  EXPECT_EQ(bucket_list()[0].textures.size(), 1u);
  EXPECT_EQ(bucket_list()[1].textures.size(), 1u);
  // The refused uploads must stop before the first GL call, not merely leave the entries
  // unchanged.
  EXPECT_TRUE(fake_gl::log().empty());
  EXPECT_EQ(bucket_stack_depth(), 0u);
  // Each message must occur somewhere in the output; their order is not checked.
  for (const char* line :
       {"WARNING: No texture set \"c\"\n", "WARNING: No texture set \"zzz\"\n",
        "WARNING: Texture set \"b\" has no entry 1\n", "WARNING: Texture set \"b\" has no entry 0\n",
        "WARNING: No texture set \"a\"\n", "WARNING: Texture set stack is empty\n",
        "WARNING: No texture set \"nope\"\n", "WARNING: Texture set \"b\" has no entry 5\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

// The entry shares its texture with the cache, so writing into it would change the picture for
// everyone else who uses that file. The upload must be turned down with a warning and without a GL
// call.
TEST_F(buckets, upload_into_a_cache_entry_is_refused) {
  bucket_create_default("game_bucket");
  const std::string png = dir.file("sheet.png", make_png(2, 2, pattern));
  const int loaded = bucket_load("game_bucket", png);
  fake_gl::log().clear();
  std::vector<u8> pixels(16, 0);
  test_output::stdout_capture printed;
  bucket_upload("game_bucket", loaded, pixels.data(), 2, 2, texture_rgba);
  EXPECT_NE(printed.take().find("not an upload slot"), std::string::npos);
  EXPECT_TRUE(fake_gl::log().empty());
}

}  // namespace
