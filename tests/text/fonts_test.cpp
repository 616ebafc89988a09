// The font loader: the generated fixture fonts load with their pages in a
// texture set named like the font, and every damaged variant the generator
// writes is refused or read safely, with a warning.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "klvr/base_dir.h"
#include "support/files.h"
#include "support/scratch_dir.h"
#include "support/stdout_capture.h"
#include "text/fonts.h"
#include "text/text_layout.h"
#include "ui/fake_gl.h"
#include "ui/texture.h"
#include "ui/texture_bucket.h"

namespace {

// The loader puts the base folder and "assets/ui/game/fonts/NAME.fnt" together with nothing in
// between, as the expected warnings below show, so both of these folders must end in "/".
const std::string k_data = KLVR_BINARY_DIR "/fixture-data/";
const std::string k_damaged = KLVR_BINARY_DIR "/fixture-fonts-damaged/";

// Fonts, texture sets, the texture cache and the base folder are global, so whatever a test loads
// would still be there for the next one. The fixture clears all four after each test, also when an
// ASSERT has ended it early.
class font_files : public ::testing::Test {
 protected:
  void TearDown() override {
    free_fonts();
    bucket_reset();
    texture_cache_clear();
    set_base_dir("");
  }
  // As a member it outlives TearDown, since GoogleTest destroys the fixture only afterwards. The
  // clearing above therefore still runs with the fake GL in place.
  fake_gl::scope gl;
};

TEST_F(font_files, the_six_fixture_fonts_load_with_their_pages) {
  set_base_dir(k_data);
  load_fonts();
  const std::vector<font>& fonts = loaded_fonts();
  ASSERT_EQ(fonts.size(), 6u);
  for (size_t i = 0; i < fonts.size(); ++i) {
    const font& f = fonts[i];
    SCOPED_TRACE(f.name);
    // The loaded fonts stand in the order of font_list, so one index serves both.
    EXPECT_EQ(f.name, font_list[i].name);
    EXPECT_EQ(f.px_per_unit, 3);
    EXPECT_GT(f.line_height, f.base);
    ASSERT_FALSE(f.page_names.empty());
    ASSERT_EQ(f.page_textures.size(), f.page_names.size());
    // Texture numbers start at 1 within each font: page 0 has texture 1, page 1 has texture 2.
    // Number 0 is left to mean a page without a texture, which the last test relies on.
    for (size_t p = 0; p < f.page_textures.size(); ++p) EXPECT_EQ(f.page_textures[p], p + 1);
    // Codes must rise strictly, so this refuses duplicates as well as a wrong order.
    for (size_t g = 1; g < f.glyphs.size(); ++g) EXPECT_LT(f.glyphs[g - 1].code, f.glyphs[g].code);
    for (const glyph& g : f.glyphs) EXPECT_LT(g.page, f.page_names.size());
    ASSERT_NE(f.fallback, nullptr);
    // U+2666, the diamond, is the fallback wherever the font has it; the damaged variants below
    // show what is taken without it.
    EXPECT_EQ(f.fallback->code, 0x2666u);
    EXPECT_NE(font_find_glyph(f, '?'), nullptr);
    EXPECT_NE(font_kerning(f, 'A', 'V'), 0);
    // The set named like the font holds the pages, each a texture.
    bucket_push(f.name);
    ASSERT_NE(bucket_top(), nullptr);
    EXPECT_EQ(bucket_top()->min_filter, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(bucket_top()->mag_filter, GL_LINEAR);
    for (u32 t : f.page_textures) {
      // The numbers in page_textures count within the set on top of the stack, so the font's set
      // has to be pushed before they are looked up. The GL name is a separate value, read through
      // ui_texture_id.
      const ui_texture* tex = bucket_texture(static_cast<int>(t));
      ASSERT_NE(tex, nullptr);
      EXPECT_NE(ui_texture_id(*tex), 0u);
      EXPECT_GT(tex->tex_w, 0.0f);
    }
    bucket_pop();
  }
  EXPECT_GT(fonts[4].page_names.size(), 1u);  // a title font spans pages
  EXPECT_NE(font_find("HeiSei"), nullptr);
  EXPECT_NE(font_find_glyph(*font_find("HeiSei"), 0x3042), nullptr);
  // Names are matched by case and in full: neither "heisei" nor the prefix "HeiSe" finds the font.
  EXPECT_EQ(font_find("heisei"), nullptr);
  EXPECT_EQ(font_find("HeiSe"), nullptr);

  // A font is selected first so that the null font_current() below shows that freeing drops the
  // selection too, rather than that none was ever made.
  ASSERT_EQ(font_select("EnGothic", text_units_pixels), 1);
  free_fonts();
  EXPECT_TRUE(loaded_fonts().empty());
  EXPECT_EQ(font_current(), nullptr);
  EXPECT_TRUE(bucket_list().empty());
}

// Every label of a font that is missing draws nothing: each one is named.
TEST_F(font_files, a_missing_folder_loads_nothing_and_names_each_font) {
  set_base_dir(k_damaged + "nowhere/");
  test_output::stdout_capture printed;
  load_fonts();
  std::string want;
  // One line for each entry, in the order of the list. The whole output is compared, so an extra,
  // missing or reordered warning fails the test.
  for (const font_list_entry& e : font_list)
    want += std::string("WARNING: Font ") + e.name + ": \"" + k_damaged + "nowhere/assets/ui/game/fonts/" +
            e.name + ".fnt\" cannot be opened\n";
  EXPECT_EQ(printed.take(), want);
  EXPECT_TRUE(loaded_fonts().empty());
  EXPECT_EQ(font_select("EnGothic", text_units_pixels), 0);
}

TEST_F(font_files, damaged_and_odd_variants) {
  struct row {
    const char* file;
    bool loads;
    const char* warning;  // "" for none
    int glyphs;           // -1: as many as the good file has
    u32 fallback;         // 0: none
    bool page_names_empty;
  };
  // The undamaged font gives the glyph count that the rows are measured against, so the table
  // needs no change when the generator's character set does.
  const font good_font = [] {
    font f;
    const std::vector<u8> b = test_files::read_file(KLVR_BINARY_DIR "/fixture-fonts-damaged/Small.fnt");
    font_parse(b.data(), b.size(), f, "Small");
    return f;
  }();
  // An empty good font would make all - 1 equal to -1, which the rows read as "as many as the good
  // file", so the test stops here instead.
  ASSERT_FALSE(good_font.glyphs.empty());
  const int all = static_cast<int>(good_font.glyphs.size());
  // Read together, the rows show how the fallback is chosen: the diamond if present, '?' without
  // it, '@' in the file that lacks '?', and 'A' in a file of 26 glyphs. A font of digits loads
  // with no fallback at all, so the first glyph is not simply taken. Warnings are matched as a
  // part of the line.
  const row rows[] = {
      {"Small.fnt", true, "", -1, 0x2666, false},
      {"truncated_header.fnt", false, "block header cut short", 0, 0, false},
      {"truncated_body.fnt", false, "block larger than the file", 0, 0, false},
      {"unknown_block.fnt", false, "unknown block type", 0, 0, false},
      {"bad_version.fnt", false, "not a version 3", 0, 0, false},
      {"short_info.fnt", false, "info block too short", 0, 0, false},
      {"odd_chars.fnt", false, "not a whole number of records", 0, 0, false},
      {"huge_block.fnt", false, "block larger than the file", 0, 0, false},
      {"two_chars.fnt", true, "", 26, 'A', false},
      {"pages_first.fnt", true, "", -1, 0x2666, true},
      {"page_zero.fnt", true, "1 glyphs on pages that do not exist", all - 1, 0x2666, false},
      {"page_nine.fnt", true, "1 glyphs on pages that do not exist", all - 1, 0x2666, false},
      {"no_kerning.fnt", true, "", -1, 0x2666, false},
      {"no_diamond.fnt", true, "", all - 1, '?', false},
      {"no_question.fnt", true, "", all - 2, '@', false},
      {"digits_only.fnt", true, "", 10, 0, false},
      {"bad_page_name.fnt", true, "", 26, 'A', false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.file);
    const std::vector<u8> bytes = test_files::read_file(k_damaged + r.file);
    ASSERT_FALSE(bytes.empty());
    font f;
    test_output::stdout_capture printed;
    const bool ok = font_parse(bytes.data(), bytes.size(), f, r.file);
    // The capture ends before the first check, because GoogleTest reports failures on standard
    // output and they would otherwise land in the captured text.
    const std::string log = printed.take();
    EXPECT_EQ(ok, r.loads);
    if (*r.warning) {
      EXPECT_NE(log.find("WARNING: Font "), std::string::npos) << log;
      EXPECT_NE(log.find(r.warning), std::string::npos) << log;
    } else {
      EXPECT_EQ(log, "");
    }
    // A refused font is checked for its result and warning only; what the parser left in it is not
    // looked at.
    if (!r.loads) continue;
    EXPECT_EQ(static_cast<int>(f.glyphs.size()), r.glyphs < 0 ? all : r.glyphs);
    if (r.fallback) {
      ASSERT_NE(f.fallback, nullptr);
      EXPECT_EQ(f.fallback->code, r.fallback);
    } else {
      EXPECT_EQ(f.fallback, nullptr);
    }
    bool names_empty = true;
    // Stays true only while every name is empty, and so also for a font with no page names.
    for (const std::string& n : f.page_names) names_empty &= n.empty();
    EXPECT_EQ(names_empty, r.page_names_empty);
  }
}

TEST_F(font_files, page_bytes_map_from_one_and_a_page_name_may_not_leave_the_folder) {
  const std::vector<u8> bytes = test_files::read_file(k_damaged + "page_zero.fnt");
  font f;
  test_output::stdout_capture printed;
  const bool parsed = font_parse(bytes.data(), bytes.size(), f, "page_zero");
  printed.take();
  ASSERT_TRUE(parsed);
  // The glyph for 'B' is the one on page 0 in this file. Pages count from 1 there, so the glyph is
  // dropped while the font still loads.
  EXPECT_EQ(font_find_glyph(f, 'B'), nullptr);
  ASSERT_NE(font_find_glyph(f, 'A'), nullptr);
  EXPECT_EQ(font_find_glyph(f, 'A')->page, 0);  // the file's page 1
  EXPECT_EQ(f.page_names, (std::vector<std::string>{"Small_0.png"}));

  // A font whose page name climbs out of the fonts folder loads, but the
  // page is not opened: it has no texture.
  const test_files::scratch_dir evil("fonts");
  const std::vector<u8> bad_page = test_files::read_file(k_damaged + "bad_page_name.fnt");
  ASSERT_FALSE(bad_page.empty());
  // Only this one of the listed fonts exists in the scratch folder, hence the single loaded font
  // below.
  evil.file("assets/ui/game/fonts/EnGothic.fnt", bad_page);
  // dir() has no trailing slash, and the loader needs one.
  set_base_dir(evil.dir() + "/");
  test_output::stdout_capture evil_log;
  load_fonts();
  const std::string log = evil_log.take();
  ASSERT_EQ(loaded_fonts().size(), 1u);
  EXPECT_EQ(loaded_fonts()[0].page_textures, (std::vector<u32>{0}));
  EXPECT_NE(log.find("WARNING: Font EnGothic: page name \"../../../secret.png\" refused"), std::string::npos);
  // With its only page refused, no picture may reach GL.
  EXPECT_TRUE(fake_gl::calls("glTexImage2D").empty());
}

}  // namespace
