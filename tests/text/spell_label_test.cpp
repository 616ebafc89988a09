// The spell label with the fixture fonts and the text layer's own glyph
// widgets: outside Japanese the character before the charge marker is
// drawn red, the others in the label's colour.
#include <gtest/gtest.h>

#include <string>

#include "klvr/base_dir.h"
#include "text/fonts.h"
#include "ui/fake_gl.h"
#include "ui/texture.h"
#include "ui/texture_bucket.h"
#include "ui/ui_frame_fixture.h"
#include "ui/ui_host.h"
#include "ui/widgets/wrap_label.h"

namespace {

// Each test gets the fixture fonts, a fake GL and a frame to draw in. The fonts are loaded before
// the test body because the label draws its characters with their glyphs.
class spell_label : public ::testing::Test {
 protected:
  void SetUp() override {
    set_base_dir(KLVR_BINARY_DIR "/fixture-data/");
    load_fonts();
  }
  void TearDown() override {
    ui_drain_autorelease_pool();
    ui_set_host(nullptr);
    free_fonts();
    bucket_reset();
    texture_cache_clear();
    set_base_dir("");
  }
  fake_gl::scope gl;
  gui_frame gui;
};

TEST_F(spell_label, marked_glyph_is_drawn_red) {
  const struct {
    i32 language;
    const char* text;
    std::size_t glyphs;
    i32 red;  // -1 none
  } rows[] = {
      {1,
       "ABC"
       "\xE3\x81\x9F\xE3\x82\x81",
       3, 1},
      {1, "ABC", 3, -1},
  };
  for (const auto& r : rows) {
    // Static, so that the lambda below can read it without a capture.
    static i32 language;
    language = r.language;
    ui_host host{};
    host.get_language = [] { return language; };
    ui_set_host(&host);
    ui_spell_label_widget* l = ui_spell_label_widget::create(r.text);
    l->color = {200, 220, 240, 255};
    ui_retain(l);
    const auto images = gui_frame::of_type(gui.frame(l), NK_COMMAND_IMAGE);
    // Each drawn glyph is one image command. The first row has five characters but expects three
    // images, so the two marker characters are not drawn.
    ASSERT_EQ(images.size(), r.glyphs) << r.text;
    for (std::size_t i = 0; i < images.size(); ++i) {
      const nk_color c = images[i].as<nk_command_image>().col;
      // Glyph 1, the B, is the red one in the first row; -1 matches no index.
      const bool red = static_cast<i32>(i) == r.red;
      // Red keeps the label's own red value and sets green and blue to 0: (200, 220, 240) becomes
      // (200, 0, 0).
      EXPECT_EQ(c.r, 200) << r.text << " " << i;
      EXPECT_EQ(c.g, red ? 0 : 220) << r.text << " " << i;
      EXPECT_EQ(c.b, red ? 0 : 240) << r.text << " " << i;
    }
    ui_release(l);
  }
}

}  // namespace
