// The base folder, the asset path builder and the edition and language
// folder names.
#include "klvr/base_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets a base folder of its own and puts the previous one back.
class BaseDir : public testing::Test {
 protected:
  void SetUp() override {
    // Read before the next call replaces it; the other way round, the test's own folder would be
    // saved and later put back.
    saved_ = base_dir();
    set_base_dir("/data/klvr/");
  }
  // GoogleTest runs this after a failed assertion too, so a folder set inside a test body does not
  // reach later tests.
  void TearDown() override { set_base_dir(saved_); }

 private:
  std::string saved_;
};

TEST_F(BaseDir, AssetPathIsBaseThenAssetsThenTheRelativePath) {
  struct row {
    const char* what;
    std::string relative;
    std::string want;
  };
  const std::string longer(5000, 'x');
  const row rows[] = {
      {"a UI image", "ui/a.png", "/data/klvr/assets/ui/a.png"},
      {"a module", "pspbin/jp/qor.bin", "/data/klvr/assets/pspbin/jp/qor.bin"},
      {"nothing after the folder", "", "/data/klvr/assets/"},
      {"longer than any fixed buffer, kept whole", longer, "/data/klvr/assets/" + longer},
  };
  for (const row& r : rows) EXPECT_EQ(asset_path(r.relative), r.want) << r.what;
}

TEST_F(BaseDir, AssetPathFollowsTheBaseFolder) {
  // No separator is added after the base: an empty one gives a path relative to the working
  // directory, and "/other/" brings its own slash.
  set_base_dir("");
  EXPECT_EQ(asset_path("tables/game_tables.txt"), "assets/tables/game_tables.txt");
  set_base_dir("/other/");
  EXPECT_EQ(asset_path("tables/game_tables.txt"), "/other/assets/tables/game_tables.txt");
}

TEST(EditionAndLanguageFolders, NamesByEdition) {
  struct row {
    bool jp;
    const char* edition;
    const char* language;
  };
  // The language name carries a leading slash and the edition name does not; without jp the two
  // also differ, "eu" against "/en".
  const row rows[] = {{true, "jp", "/jp"}, {false, "eu", "/en"}};
  for (const row& r : rows) {
    EXPECT_STREQ(edition_folder(r.jp), r.edition) << r.jp;
    EXPECT_STREQ(language_folder(r.jp), r.language) << r.jp;
  }
}

}  // namespace
