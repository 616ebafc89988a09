// The id space of the UI pictures: the image and atlas tables cover every
// id once, with the table names the code relies on; area pictures clamped.
#include <gtest/gtest.h>

#include <set>

#include "ui/sprite_table.h"

namespace {

// The set holds ids from both tables, so a failed insert means an id used twice, in one table or
// across the two. With 24 + 415 = 439 distinct ids, the lowest 0 and the highest 438, there is
// also no gap.
TEST(sprite_tables, cover_every_id_once) {
  EXPECT_EQ(sprite_image_table().size(), 24u);
  EXPECT_EQ(sprite_name_table().size(), 415u);
  std::set<sprite_id> seen;
  for (const auto& r : sprite_image_table()) EXPECT_TRUE(seen.insert(r.id).second) << r.id;
  for (const auto& r : sprite_name_table()) EXPECT_TRUE(seen.insert(r.id).second) << r.id;
  EXPECT_EQ(seen.size(), 439u);
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 438);
  // Load picture ids run area first, then frame: load_15_02 is 90 + 2 * 16 + 15 = 137.
  const struct {
    sprite_id id;
    i32 atlas;
    const char* name;
  } spots[] = {
      {13, 0, "resume_btn_out"}, {26, 0, "slot_btn_glow"},     {61, 0, "selector_bottom_right_large"},
      {66, 1, "slider_btn"},     {72, 2, "cloak_sprite_back"}, {89, 4, "stat_up"},
      {90, 3, "load_00_00"},     {105, 3, "load_15_00"},       {106, 3, "load_00_01"},
      {137, 3, "load_15_02"},    {167, 5, "relic_29"},         {174, 6, "familiar_06"},
      {175, 7, "weapon_000"},    {348, 7, "weapon_173"},       {438, 8, "armor_89"}};
  for (const auto& s : spots) {
    const sprite_name_row* r = sprite_name_find(s.id);
    ASSERT_NE(r, nullptr) << s.id;
    EXPECT_EQ(r->atlas, s.atlas) << s.id;
    EXPECT_EQ(r->name, s.name) << s.id;
  }
}

// The area is held to 0-15 and the frame to 0-2 before the id is formed, so area 5, frame 7 gives
// 90 + 2 * 16 + 5 = 127, and area 255, frame -1 gives 105.
TEST(sprite_tables, area_pictures_clamped) {
  const struct {
    i32 area, frame;
    sprite_id want;
  } rows[] = {{0, 0, 90}, {15, 0, 105}, {16, 0, 105}, {-3, 0, 90}, {5, 2, 127}, {5, 7, 127}, {255, -1, 105}};
  for (const auto& r : rows)
    EXPECT_EQ(sprite_area_picture(r.area, r.frame), r.want) << r.area << "," << r.frame;
}

}  // namespace
