// What the HUD pass draws per touch state: every picture it adds, recorded
// from the widgets it makes (sheet entry, source, destination, alpha).
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/controls/input_fixture.h"
#include "shell/hud/hud.h"
#include "shell/hud/hud_draw.h"
#include "shell/paths.h"
#include "platform/desktop.h"
#include "support/scratch_dir.h"
#include "ui/hud_sprites.h"
#include "ui/texture_bucket.h"

namespace {

using rect = std::array<i32, 4>;

// Both rectangles are left, top, right, bottom. The defaulted comparison needs every member equal,
// so a right picture with a wrong alpha does not match.
struct drawn {
  u32 entry;
  rect src;
  rect dst;
  u8 alpha;
  bool operator==(const drawn&) const = default;
};

class hud_draw : public input_test {
 protected:
  void SetUp() override {
    input_test::SetUp();
    guest_write32(game_addr(game::character), 0);
    // A storage path of its own without sheet files: the one an earlier
    // test left may hold the fixture's sheets, which would be loaded here
    // without a GL context.
    use_storage(root);
    // The storage path is already switched here, because the load below looks for its files there.
    // Starting from no buckets keeps textures of earlier tests out of the set.
    bucket_reset();
    game_ui_assets(0);  // no sheet files here: empty entries 1 to 4
    // Fades start at 0, so the tests can work out alpha from the number of pumped frames.
    hud_reset_elements();
  }
  void TearDown() override {
    game_ui_assets(1);
    bucket_reset();
    hud_reset_elements();
    // The widgets made by draw() and the tests are not deleted by hand; they are released here.
    ui_drain_autorelease_pool();
    use_storage("");
    input_test::TearDown();
  }
  static void use_storage(const std::string& dir) {
    const char* argv[] = {"klvr", "--data", dir.c_str(), nullptr};
    // The count leaves out the closing null, as with the arguments of main. The paths are set up
    // again afterwards so that they take the new folder.
    desktop_platform_args(3, const_cast<char**>(argv));
    init_paths();
  }
  const test_files::scratch_dir scratch{"hud"};
  // Must stay below scratch: members are initialised in the order of their declaration, and this
  // one reads the folder's name.
  const std::string root = scratch.dir();

  static void finger(Uint32 type, i64 id, const rect& on) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = (static_cast<f32>((on[0] + on[2]) / 2) + 0.5f) / 1024.0f;
    e.tfinger.y = (static_cast<f32>((on[1] + on[3]) / 2) + 0.5f) / 512.0f;
    push(e);
  }
  static rect place(i32 e, i32 flags) {
    rect r;
    hud_element_rect(e, flags, false, r.data());
    return r;
  }
  static rect sprite(i32 e, i32 flags) {
    rect r;
    hud_element_sprite(e, flags, r.data());
    return r;
  }
  // Draws into a fresh parent, so each call returns the pictures of that one pass. It does not
  // pump, so touches and fades stay as they were. The cast relies on the pass adding
  // hud_image_widget children alone. Their regions and places hold a corner and a size, which are
  // turned into edges here.
  static std::vector<drawn> draw() {
    ui_widget* parent = ui_widget::create();
    draw_hud_elements(parent);
    std::vector<drawn> out;
    for (ui_widget* c : parent->children) {
      auto* w = static_cast<hud_image_widget*>(c);
      const auto& g = w->img.region;
      out.push_back({w->entry,
                     {static_cast<i32>(g[0]), static_cast<i32>(g[1]), static_cast<i32>(g[0] + g[2]),
                      static_cast<i32>(g[1] + g[3])},
                     {static_cast<i32>(w->rect.x), static_cast<i32>(w->rect.y),
                      static_cast<i32>(w->rect.x + w->rect.w), static_cast<i32>(w->rect.y + w->rect.h)},
                     w->tint.a});
    }
    return out;
  }
  static bool has(const std::vector<drawn>& v, const drawn& d) {
    for (const drawn& x : v)
      if (x == d) return true;
    return false;
  }
  // The expected picture comes from the same place and sprite functions the HUD uses, so these
  // tests check which variant is drawn and how strongly; the numbers themselves are checked in the
  // HudElements tests.
  static drawn controls(i32 e, i32 flags, u8 alpha) {
    return {game_sheet_index(0), sprite(e, flags), place(e, flags), alpha};
  }
};

TEST_F(hud_draw, PressedVariantsAndFade) {
  const rect jump = place(3, 0), right = place(0, 2);
  finger(SDL_FINGERDOWN, 1, jump);
  finger(SDL_FINGERDOWN, 2, right);
  pump_game_input();
  pump_game_input();  // two frames in layout 4: fade 0.1
  ASSERT_EQ(touch_element_state(3) & 2, 2);
  const std::vector<drawn> v = draw();
  const u8 a = 26;  // trunc(0.1 x 255 + 0.5)
  EXPECT_EQ(game_sheet_index(0), 1u) << "drawn with the entry the load gave";
  EXPECT_TRUE(has(v, controls(3, 2, a))) << "jump pressed: the sprite above";
  EXPECT_FALSE(has(v, controls(3, 0, a)));
  EXPECT_TRUE(has(v, controls(0, 0, a))) << "d-pad base";
  // 0x10 for pressed plus 2 for right.
  EXPECT_TRUE(has(v, controls(0, 0x12, a))) << "right pressed";
  EXPECT_TRUE(has(v, controls(0, 0x01, a))) << "up not pressed";
  EXPECT_TRUE(has(v, controls(2, 0, a))) << "pause";
  for (const drawn& d : v)
    EXPECT_EQ(
        d.entry == game_sheet_index(0) || d.entry == game_sheet_index(1) || d.entry == game_sheet_index(2),
        true);
  set_joystick_mode(true);
  EXPECT_TRUE(draw().empty()) << "nothing in controller mode";
  // This pump is what would move the fades if controller mode did not hold them; without it the
  // check below would prove nothing.
  pump_game_input();
  set_joystick_mode(false);
  EXPECT_FLOAT_EQ(hud_element_fade(3), 0.1f) << "fades frozen in controller mode";
}

TEST_F(hud_draw, TwoHandedWeaponLightsBothButtons) {
  // Hand 0 holds item 7, of kind 5 (two-handed) in the guest item table.
  const guest_addr table = is_jp_edition ? game::item_table.jp : 0x09200000u;
  if (!is_jp_edition) {
    ASSERT_TRUE(guest_write32(game::item_table.other, table));
  }
  // Item records are 52 bytes with the kind at byte 14, so item 7's kind lies at 52 x 7 + 14 =
  // 378.
  ASSERT_TRUE(guest_write8(table + 52 * 7 + 14, 5));
  guest_write32(game_addr(game::player_record) + game::record_hand0, 7);
  finger(SDL_FINGERDOWN, 1, place(6, 0));
  pump_game_input();
  const std::vector<drawn> v = draw();
  // One pumped frame gives fade 0.05, and 0.05 x 255 + 0.5 = 13.25 is cut to 13.
  const u8 a = 13;
  EXPECT_TRUE(has(v, controls(5, 2, a))) << "right-hand button lit by the left-hand touch";
  EXPECT_TRUE(has(v, controls(6, 2, a)));
  bool connector = false;
  for (const drawn& d : v) {
    // The connector is found by its sprite, since its place depends on the two buttons.
    if (d.src != sprite(4, 2)) continue;
    connector = true;
    const rect r5 = place(5, 0), r6 = place(6, 0);
    // The mean of both buttons' centres: four edges summed and divided by 4. The tolerance of 1
    // allows for integer division.
    const i32 mx = (r5[0] + r5[2] + r6[0] + r6[2]) / 4, my = (r5[1] + r5[3] + r6[1] + r6[3]) / 4;
    EXPECT_NEAR((d.dst[0] + d.dst[2]) / 2, mx, 1);
    EXPECT_NEAR((d.dst[1] + d.dst[3]) / 2, my, 1);
  }
  EXPECT_TRUE(connector) << "the pressed connector between the buttons";
  // The same weapon as one-handed (kind 0): no connector.
  guest_write8(table + 52 * 7 + 14, 0);
  // Drawn again without a pump, so the same touch is still down and only the item's kind has
  // changed.
  for (const drawn& d : draw()) EXPECT_NE(d.src, sprite(4, 0)) << "no connector";
  // Weapon icon: item 7 from the item sheet, 16 x 16 cell (7, 0).
  bool icon = false;
  for (const drawn& d : v) icon |= d.entry == game_sheet_index(1) && d.src == (rect{112, 0, 128, 16});
  EXPECT_TRUE(icon);
  // No item in hand (-1) is no ordinary item: no icon, no table read.
  guest_write32(game_addr(game::player_record) + game::record_hand0, 0xFFFFFFFFu);
  // The other hand is emptied too, because its button could otherwise still show an icon from the
  // item sheet.
  guest_write32(game_addr(game::player_record) + game::record_hand1, 0xFFFFFFFFu);
  for (const drawn& d : draw()) EXPECT_NE(d.entry, game_sheet_index(1)) << "no item icon";
}

TEST_F(hud_draw, SpellRadialSlotsWithHighlight) {
  finger(SDL_FINGERDOWN, 1, place(9, 0));
  // One pass more than the 23 that make a long press.
  for (int i = 0; i < 24; ++i) pump_game_input();
  const i32 s = touch_element_state(9);
  ASSERT_EQ(s & 0x40, 0x40) << "a long press";
  const std::vector<drawn> v = draw();
  const rect back = place(11, 0);
  bool background = false;
  for (const drawn& d : v) background |= d.src == sprite(11, 0) && d.dst == back;
  EXPECT_TRUE(background);
  int slots = 0, highlights = 0;
  for (i32 i = 0; i < 6; ++i) {
    for (const drawn& d : v) {
      // A slot's spell picture and the highlight share a destination, so the source tells them
      // apart. The flags are 0x40 plus the slot number from 1 to 6.
      if (d.dst != place(9, 0x41 + i)) continue;
      if (d.src == (rect{0, 224, 32, 256})) {
        ++highlights;
        EXPECT_EQ(i + 1, s & 15) << "the highlight on the slot under the finger";
      } else {
        ++slots;
      }
    }
  }
  EXPECT_EQ(slots, 6);
  EXPECT_EQ(highlights, 1);
}

TEST_F(hud_draw, ItemIconCells) {
  hud_draw_context c{5, ui_widget::create(), 0, 1.0f, {0, 0, 0, 0}, {100, 100, 200, 200}};
  struct row {
    const char* name;
    i32 id, usable;
    bool pressed;
    drawn d;
  };
  const f32 k = get_controls_scale();
  const i32 m = static_cast<i32>(k);
  // The icon is drawn here outside the HUD pass, so the test selects the bucket that entries 2 and
  // 3 belong to.
  bucket_push("game_bucket");
  // Item 17 is 1 x 16 + 1 in cells of 16 texels. 40 % of the 100 wide box, centred, runs from 130
  // to 170; the icons of the other sheet take 80 %, from 110 to 190. A usable value of 1 halves
  // the alpha to 128. The shift of a pressed icon is the controls scale cut to a whole number.
  const row rows[] = {
      {"item 17: cell (1, 1), 40 % of the box",
       17,
       2,
       false,
       {2, {16, 16, 32, 32}, {130, 130, 170, 170}, 255}},
      {"icon 265: cell (1, 1) of the icons", 265, 2, false, {3, {32, 32, 64, 64}, {110, 110, 190, 190}, 255}},
      {"icon 530 from the upper rows", 530, 1, false, {3, {64, 128, 96, 160}, {110, 110, 190, 190}, 128}},
      {"pressed moves by k", 17, 2, true, {2, {16, 16, 32, 32}, {130 + m, 130 + m, 170 + m, 170 + m}, 255}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // A new target for each row, so that exactly one child can be expected.
    c.target = ui_widget::create();
    draw_item_icon(c, r.pressed, r.id, r.usable);
    ASSERT_EQ(c.target->children.size(), 1u);
    auto* w = static_cast<hud_image_widget*>(c.target->children[0]);
    const auto& g = w->img.region;
    const drawn got = {w->entry,
                       {static_cast<i32>(g[0]), static_cast<i32>(g[1]), static_cast<i32>(g[0] + g[2]),
                        static_cast<i32>(g[1] + g[3])},
                       {static_cast<i32>(w->rect.x), static_cast<i32>(w->rect.y),
                        static_cast<i32>(w->rect.x + w->rect.w), static_cast<i32>(w->rect.y + w->rect.h)},
                       w->tint.a};
    EXPECT_EQ(got, r.d);
  }
  c.target = ui_widget::create();
  draw_item_icon(c, false, -1, 2);
  EXPECT_TRUE(c.target->children.empty()) << "negative id";
  bucket_pop();
}

}  // namespace
