// The pictures of the fixture game's items: each named item and piece of
// equipment of the game's tables (as the menus read them) shows the
// picture of its own kind in the icon sheets of the data folder, the
// entries for nothing held or worn a faint outline of what their slot
// takes, and no named entry is left without its row below.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/app_main.h"
#include "app/boot.h"
#include "shell/language_setting.h"
#include "shell/menu_model/game_state_model.h"
#include "shell/shell_fixture.h"
#include "support/stdout_capture.h"
#include "text/text_codes.h"
#include "tools/ui-assets/paint.h"
#include "ui/image.h"

namespace {

const std::string k_ui = KLVR_BINARY_DIR "/fixture-data/assets/ui/";

struct region {
  int x = 0, y = 0, w = 0, h = 0;
};

// The regions of an atlas's ".txt" index by sprite name.
std::map<std::string, region> read_index(const std::string& path) {
  std::map<std::string, region> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string name, eq;
    region r;
    if (s >> name >> eq >> r.x >> r.y >> r.w >> r.h && eq == "=") out[name] = r;
  }
  return out;
}

struct sheet {
  std::unique_ptr<image_data, void (*)(image_data*)> image{nullptr, free_image};
  std::map<std::string, region> index;
  bool load(const std::string& base) {
    image.reset(load_image((k_ui + base + ".png").c_str(), image_rgba));
    index = read_index(k_ui + base + ".txt");
    return image && !index.empty();
  }
  // Texels of sprite `name` that differ from `expected` (-1: no such sprite
  // or not of its size).
  int differing(const std::string& name, const paint::picture& expected) const {
    const auto it = index.find(name);
    if (it == index.end() || it->second.w != expected.w || it->second.h != expected.h) return -1;
    const region& r = it->second;
    int n = 0;
    for (int y = 0; y < r.h; ++y)
      for (int x = 0; x < r.w; ++x) {
        const u8* p = image->pixels + static_cast<size_t>(r.y + y) * image->stride + static_cast<size_t>(r.x + x) * 4;
        const paint::rgba e = expected.get(x, y);
        if (p[3] != e.a || (e.a && (p[0] != e.r || p[1] != e.g || p[2] != e.b))) ++n;
      }
    return n;
  }
};

paint::picture drawn(int size, paint::item_shape shape) {
  paint::picture p(size, size);
  paint::item_picture(p, 0, 0, size, shape);
  return p;
}

struct item_row {
  bool hand;  // hand items (sheet "game/weapons", 16 x 16) or equipment ("atlas/armors", 64 x 64)
  i32 id;
  const char* name;  // English, as the game's tables have it
  paint::item_shape shape;
};

const item_row k_items[] = {
    {true, 0, "Empty", paint::shape_empty_hand},
    {true, 12, "Short Sword", paint::shape_short_sword},
    {true, 13, "Long Sword", paint::shape_long_sword},
    {true, 41, "Dagger", paint::shape_dagger},
    {true, 50, "Claymore", paint::shape_great_sword},
    {true, 60, "Zweihander", paint::shape_great_sword},
    {false, 0, "Empty", paint::shape_empty_body},
    {false, 5, "Leather Armor", paint::shape_leather_armour},
    {false, 6, "Chain Mail", paint::shape_chain_mail},
    {false, 25, "Odd Robe", paint::shape_robe},
    {false, 26, "Empty", paint::shape_empty_head},
    {false, 30, "Cap", paint::shape_cap},
    {false, 31, "Helm", paint::shape_helm},
    {false, 48, "Empty", paint::shape_empty_cloak},
    {false, 50, "Cloak", paint::shape_cloak},
    {false, 57, "Empty", paint::shape_empty_other},
    {false, 60, "Ring", paint::shape_ring},
    {false, 61, "Gauntlet", paint::shape_gauntlet},
};

class item_pictures : public shell_data_dir {};

TEST_F(item_pictures, each_item_shows_the_picture_of_its_kind) {
  sheet weapons, armours;
  ASSERT_TRUE(weapons.load("game/weapons"));
  ASSERT_TRUE(armours.load("atlas/armors"));
  std::filesystem::create_symlink(KLVR_BINARY_DIR "/fixture-data/assets", data + "/assets");
  install_app_services();
  set_language(1);
  auto m = std::make_unique<game_state_model>();
  {
    test_output::stdout_capture quiet;  // the boot's log lines
    init_game();
    game_state_model_init(*m);
    game_state_model_refresh(*m);
  }

  std::map<std::pair<bool, i32>, const item_row*> rows;
  for (const item_row& r : k_items) {
    rows[{r.hand, r.id}] = &r;
    SCOPED_TRACE(r.name);
    const model_entry& e = r.hand ? m->items[r.id] : m->equipment[r.id];
    EXPECT_EQ(e.name, r.name);
    char sprite[16];
    std::snprintf(sprite, sizeof sprite, r.hand ? "weapon_%03d" : "armor_%02d", r.id);
    const sheet& s = r.hand ? weapons : armours;
    EXPECT_EQ(s.differing(sprite, drawn(r.hand ? 16 : 64, r.shape)), 0) << sprite;
  }
  // Every entry the game names has its row, so its picture is one of its kind.
  for (i32 i = 0; i < model_item_count; ++i) {
    const bool named = !m->items[i].name.empty();
    EXPECT_TRUE(!named || rows.count({true, i})) << "item " << i << " " << m->items[i].name;
  }
  for (i32 i = 0; i < model_equipment_count; ++i) {
    const bool named = !m->equipment[i].name.empty();
    EXPECT_TRUE(!named || rows.count({false, i})) << "equipment " << i << " " << m->equipment[i].name;
  }
  leave_game();
  set_language(-1);
  text_codes_set_tables(text_codes_empty_tables());
}

}  // namespace
