// The overlay root: the sprite-glyph text reader with its spacing, kana
// marks and blanking; the hook-site tables (a site without an address in
// the running edition adds no hook; a few pinned pairs per overlay, whose
// column order differs between the tables); the game window records; the
// draw pass that the game's mode word 3 suppresses.
#include <algorithm>
#include <vector>

#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/gpu/vram.h"
#include "emu/hle/hooks.h"
#include "overlays/captions/captions.h"
#include "overlays/credits/credits.h"
#include "overlays/dialogue/dialogue.h"
#include "overlays/overlay_kit.h"
#include "overlays/overlays.h"
#include "overlays/root/overlay_root.h"
#include "overlays/save_prompt/save_prompt.h"
#include "shell/player.h"
#include "support/stdout_capture.h"

namespace {

constexpr guest_addr k_glyphs = 0x08A00000u;

// A chain of glyph records {uv code, x}, linked in order.
guest_addr make_chain(const std::vector<std::pair<u32, i16>>& glyphs) {
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const guest_addr a = k_glyphs + 32 * static_cast<u32>(i);
    const u32 code = glyphs[i].first;
    guest_write32(a, i + 1 < glyphs.size() ? a + 32 : 0);
    guest_write16(a + 12, static_cast<u16>(glyphs[i].second));
    guest_write8(a + 16, static_cast<u8>((code % 2) * 8));
    guest_write8(a + 17, static_cast<u8>(code / 2));
  }
  return k_glyphs;
}

using overlay_root = overlay_test;

TEST_F(overlay_root, SpriteTextSpacing) {
  struct row {
    const char* name;
    std::vector<std::pair<u32, i16>> glyphs;
    const char* text;
  };
  const row rows[] = {
      {"8 apart: adjacent", {{0x10, 40}, {0x11, 48}}, "AB"},
      {"16 apart: one space", {{0x10, 40}, {0x11, 56}}, "A B"},
      {"24 apart: two spaces", {{0x10, 40}, {0x11, 64}}, "A  B"},
      {"same x", {{0x10, 40}, {0x11, 40}}, "AB"},
      {"7 apart", {{0x10, 40}, {0x11, 47}}, "AB"},
      {"to the left", {{0x10, 40}, {0x11, 8}}, "AB"},
      {"kana and voiced mark", {{0x12, 40}, {0x13, 48}}, "\xE3\x81\x8C"},  // が
      {"one glyph", {{0x11, 0}}, "B"},
  };
  for (const row& r : rows) {
    std::string out = "junk";
    take_sprite_text(make_chain(r.glyphs), out);
    EXPECT_EQ(out, r.text) << r.name;
    for (size_t i = 0; i < r.glyphs.size(); ++i) {
      EXPECT_EQ(guest_read8(k_glyphs + 32 * i + 16), 0) << r.name << " u of glyph " << i;
      EXPECT_EQ(guest_read8(k_glyphs + 32 * i + 17), 0) << r.name << " v of glyph " << i;
    }
  }
}

TEST_F(overlay_root, SpriteTextStopsAtBadOrLoopingChains) {
  std::string out;
  take_sprite_text(0, out);
  EXPECT_EQ(out, "");
  take_sprite_text(0x09300000u - 4, out);  // a record that runs past the end of RAM
  EXPECT_EQ(out, "");
  // A chain that links back to itself is cut.
  make_chain({{0x10, 0}, {0x11, 8}});
  guest_write32(k_glyphs + 32, k_glyphs);
  test_output::stdout_capture printed;  // blanked glyphs read as unknown codes the second time round
  take_sprite_text(k_glyphs, out);
  printed.take();
  std::vector<u32> cps;
  utf8_to_codepoints(out.c_str(), cps);
  EXPECT_EQ(cps.size(), static_cast<size_t>(max_glyph_chain));
  // A chain that leaves guest memory ends there.
  make_chain({{0x10, 0}, {0x11, 8}});
  guest_write32(k_glyphs + 32, 0x12345678u);
  take_sprite_text(k_glyphs, out);
  EXPECT_EQ(out, "AB");
}

int count_hook() { return 0; }

TEST_F(overlay_root, HookSitesWithoutAnAddressAddNoHook) {
  const overlay_hook_site sites[] = {{3, {.jp = 0, .other = 0x08A10000u}},
                                     {4, {.jp = 0x08A10010u, .other = 0}},
                                     {5, {.jp = 0x08A10030u, .other = 0x08A10020u}}};
  struct row {
    u8 jp;
    std::vector<u32> addresses;
  };
  for (const row& r : {row{0, {0x08A10000u, 0x08A10020u}}, row{1, {0x08A10010u, 0x08A10030u}}}) {
    is_jp_edition = r.jp;
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    EXPECT_EQ(install_hook_sites(sites, count_hook), r.addresses.size());
    std::vector<u32> got;  // every hook, written or not
    for (const mips_hook& h : mips_cpu.hooks) got.push_back(h.address);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, r.addresses) << "edition " << int{r.jp};
  }
}

// A few pairs of each table, read off the tables: each edition's member
// holds that edition's address.
TEST_F(overlay_root, PinnedHookSitePairs) {
  struct row {
    const char* table;
    const overlay_hook_site* sites;
    size_t count;
    i32 overlay;
    u32 other, jp;
  };
  const row rows[] = {
      {"dialogue", game::dialogue_hook_sites, dialogue_window_rows, 1, 0x09245A10, 0x091D3928},
      {"dialogue", game::dialogue_hook_sites, dialogue_window_rows, 14, 0x0925E548, 0x091E38B0},
      {"dialogue", game::dialogue_hook_sites, dialogue_window_rows, 50, 0x0924DC10, 0x091D8180},
      {"caption", game::caption_hook_sites, caption_site_count, 3, 0x09252DA8, 0x091DB8D0},
      {"caption", game::caption_hook_sites, caption_site_count, 8, 0x0923FE50, 0},
      {"caption", game::caption_hook_sites, caption_site_count, 52, 0x09240A48, 0},
      {"item popup", game::item_popup_hook_sites, item_popup_site_count, 3, 0x09251AA0, 0x091DAC88},
      {"item popup", game::item_popup_hook_sites, item_popup_site_count, 19, 0x0923EAC8, 0x091CDC38},
      {"item popup", game::item_popup_hook_sites, item_popup_site_count, 51, 0x0923F748, 0x091CE4C8},
      {"credits", game::credits_hook_sites, 2, 2, 0x09242FF8, 0x091D0BC8},
      {"credits", game::credits_hook_sites, 2, 1, 0x09247958, 0x091D4C28},
  };
  for (const row& r : rows) {
    const overlay_hook_site* end = r.sites + r.count;
    const overlay_hook_site* s =
        std::find_if(r.sites, end, [&](const overlay_hook_site& x) { return x.overlay == r.overlay; });
    ASSERT_NE(s, end) << r.table << " " << r.overlay;
    EXPECT_EQ(s->at.other, r.other) << r.table << " " << r.overlay;
    EXPECT_EQ(s->at.jp, r.jp) << r.table << " " << r.overlay;
    is_jp_edition = 1;
    EXPECT_EQ(hook_site_address(*s), r.jp);
    is_jp_edition = 0;
    EXPECT_EQ(hook_site_address(*s), r.other);
  }
  EXPECT_EQ(std::size(game::caption_hook_sites), 43u);
  EXPECT_EQ(std::size(game::item_popup_hook_sites), 50u);

  struct window_row {
    i32 overlay;
    u32 suppress_other, suppress_jp, block_other, block_jp;
  };
  for (const window_row& w : {window_row{1, 0x09286C50, 0x091E7FA0, 0x09286C10, 0x091E7F60},
                              window_row{14, 0x092A0CC8, 0x09224888, 0x092A0C88, 0x09224848},
                              window_row{50, 0x0926C6B0, 0x091F4078, 0x0926C670, 0x091F4038}}) {
    const dialogue_window_row* d = dialogue_row_of(w.overlay);
    ASSERT_NE(d, nullptr) << w.overlay;
    EXPECT_EQ(d->suppress.other, w.suppress_other);
    EXPECT_EQ(d->suppress.jp, w.suppress_jp);
    EXPECT_EQ(d->block.other, w.block_other);
    EXPECT_EQ(d->block.jp, w.block_jp);
  }
  for (i32 missing : {0, 3, 15, 51}) EXPECT_EQ(dialogue_row_of(missing), nullptr) << missing;

  // The save prompt's addresses: Japanese first.
  struct edition_row {
    edition_addr a;
    u32 jp, other;
  };
  for (const edition_row& e : {edition_row{game::save_prompt::blank_text, 0x090DF4B8, 0x090F0DD8},
                               edition_row{game::save_prompt::open, 0x090CC9C0, 0x090DCD28},
                               edition_row{game::save_prompt::cursor_word, 0x0915F4F8, 0x091CD778}}) {
    EXPECT_EQ(e.a.jp, e.jp);
    EXPECT_EQ(e.a.other, e.other);
  }
}

TEST_F(overlay_root, WindowRecordsAreCheckedBeforeUse) {
  struct row {
    i32 number;
    bool ok;
  };
  for (const row& r : {row{0, true}, row{1279, true}, row{1280, false}, row{-1, false}}) {
    const guest_addr a = game_window_record(r.number);
    EXPECT_EQ(a != 0, r.ok) << r.number;
    if (r.ok) {
      EXPECT_EQ(a, 0x091CFAF8u + 56u * static_cast<u32>(r.number));
    }
  }
  EXPECT_TRUE(hide_game_window(game_window_record(3)));
  EXPECT_EQ(game_window_s16(game_window_record(3), game_window_layout::mark), 8);
  for (guest_addr bad : {0u, 0x09300000u - 40u, 0x00100000u}) {
    EXPECT_FALSE(hide_game_window(bad)) << std::hex << bad;
    EXPECT_EQ(game_window_s16(bad, 12), 0);
  }
}

TEST_F(overlay_root, ModeWordThreeSuppressesEveryOverlay) {
  // A shown save question is drawn unless the game's mode word is 3; its
  // state is kept through.
  save_prompt_reset();
  mips_set_reg(MIPS_A0, save_prompt_save);
  save_prompt_open();
  for (u32 mode : {0u, 3u, 2u}) {
    guest_write32(game_addr(game::game_state), mode);
    overlay_kit::quads.clear();
    ui_widget t;
    draw_game_overlays(&t, nullptr);
    EXPECT_EQ(overlay_kit::quads.empty(), mode == 3) << mode;
  }
  EXPECT_EQ(save_prompt_current(), save_prompt_save);
  // The info line is kept and never drawn.
  set_info_text("achievement");
  EXPECT_STREQ(get_info_text(), "achievement");
  set_info_text(nullptr);
  EXPECT_STREQ(get_info_text(), "");
  save_prompt_reset();
}

}  // namespace
