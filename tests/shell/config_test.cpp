// The configuration record and its file.
#include "shell/config.h"

#include <cstring>
#include <optional>

#include "audio/audio_output.h"
#include "klvr/le.h"
#include "shell/language_setting.h"
#include "shell/shell_fixture.h"
#include "support/stdout_capture.h"

namespace {

// Checks how a 24-byte configuration record is read from and saved to its file. The byte builders
// make the files and the expected results by hand, so the layout is tested apart from the code
// that writes it. A test puts such bytes at config_path or leaves the file out, calls read_config
// or save_config, then compares the live volumes, language and flags or the bytes on disk. Those
// settings outlive a single read, so the tests set known values or read first.
std::vector<u8> record_bytes(u32 magic, u32 version, u32 flags, i32 language, f32 music, f32 se) {
  std::vector<u8> b(24);
  u32 m, s;
  // The float's bit pattern is stored, not its converted value: 0.25f becomes 0x3E800000, bytes 00
  // 00 80 3E in the file.
  std::memcpy(&m, &music, 4);
  std::memcpy(&s, &se, 4);
  klvr::store_le32(&b[0], magic);
  klvr::store_le32(&b[4], version);
  klvr::store_le32(&b[8], flags);
  klvr::store_le32(&b[12], static_cast<u32>(language));
  klvr::store_le32(&b[16], m);
  klvr::store_le32(&b[20], s);
  return b;
}

// The defaults differ from what a failed read leaves (-1, 1.0, 1.0), so a row can tell a record
// that was taken from one that was refused.
std::vector<u8> valid(i32 language = 2, f32 music = 0.25f, f32 se = 0.75f) {
  return record_bytes(0x2E456D75u, 0x00010000u, 0x5u, language, music, se);
}

using ConfigFile = shell_data_dir;

TEST_F(ConfigFile, StartUpReadOverFileVariants) {
  struct row {
    const char* name;
    std::optional<std::vector<u8>> file;  // nullopt: no file
    bool valid;
    u32 flags;
    i32 language;
    f32 music, se;
  };
  std::vector<u8> short_file = valid();
  short_file.pop_back();
  std::vector<u8> long_file = valid();
  // 25 bytes still read as valid: the length is a minimum, and what follows the record is ignored.
  long_file.push_back(0xAA);
  const row rows[] = {
      {"missing", std::nullopt, false, 0, -1, 1.0f, 1.0f},
      {"23 bytes", short_file, false, 0, -1, 1.0f, 1.0f},
      {"empty", std::vector<u8>{}, false, 0, -1, 1.0f, 1.0f},
      {"wrong magic", record_bytes(0x2E456D76u, 0x00010000u, 5, 2, 0.25f, 0.75f), false, 0, -1, 1.0f, 1.0f},
      {"wrong version", record_bytes(0x2E456D75u, 0x00020000u, 5, 2, 0.25f, 0.75f), false, 0, -1, 1.0f, 1.0f},
      {"valid", valid(), true, 5, 2, 0.25f, 0.75f},
      {"valid with trailing bytes", long_file, true, 5, 2, 0.25f, 0.75f},
      {"language -1", valid(-1), true, 5, -1, 0.25f, 0.75f},
      {"language 5", valid(5), true, 5, 5, 0.25f, 0.75f},
      {"language 9 follows the system", valid(9), true, 5, -1, 0.25f, 0.75f},
      {"language -2 follows the system", valid(-2), true, 5, -1, 0.25f, 0.75f},
      {"music volume 1.5 clamps", valid(2, 1.5f), true, 5, 2, 1.0f, 0.75f},
      {"negative sound volume clamps", valid(2, 0.25f, -3.0f), true, 5, 2, 0.25f, 0.0f},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::filesystem::remove(config_path());
    if (r.file) write_file(config_path(), *r.file);
    // Something else in memory first, so that the read has to replace it.
    set_music_volume(0.5f);
    set_se_volume(0.5f);
    store_language_setting(4);
    // Bit 20 is in no expected value. A read that merged flags would give 0x100005 here, not 5.
    config_set_flag(20);

    test_output::stdout_capture printed;
    EXPECT_EQ(read_config(), r.valid);
    const bool warned = printed.take().find("WARNING: damaged configuration file") != std::string::npos;
    // The optional tests true for an empty file too, so zero bytes must warn while no file at all
    // must not.
    EXPECT_EQ(warned, r.file && !r.valid);  // a missing file is no fault
    EXPECT_EQ(get_config().flags, r.flags);
    EXPECT_EQ(get_config().language, r.language);
    EXPECT_EQ(get_language_setting(), r.language);
    EXPECT_FLOAT_EQ(get_music_volume(), r.music);
    EXPECT_FLOAT_EQ(get_se_volume(), r.se);
  }
}

TEST_F(ConfigFile, SaveWritesTheRecordAndReadsBack) {
  std::filesystem::remove(config_path());
  // Reading with no file puts the flags back to 0, which the exact 0x12 below depends on.
  ASSERT_FALSE(read_config());
  store_language_setting(3);
  set_music_volume(0.5f);
  set_se_volume(0.125f);
  config_set_flag(1);
  config_set_flag(36);  // bit 4
  ASSERT_TRUE(save_config());
  EXPECT_EQ(read_file(data + "/snapshots/klvr.cfg"),
            record_bytes(0x2E456D75u, 0x00010000u, 0x12u, 3, 0.5f, 0.125f));
  EXPECT_FALSE(std::filesystem::exists(config_path() + ".tmp"));

  // Move the settings away from the saved ones, so that the matches below must come from the file.
  store_language_setting(-1);
  set_music_volume(1.0f);
  set_se_volume(1.0f);
  ASSERT_TRUE(read_config());
  EXPECT_EQ(get_language_setting(), 3);
  EXPECT_FLOAT_EQ(get_music_volume(), 0.5f);
  EXPECT_FLOAT_EQ(get_se_volume(), 0.125f);
  EXPECT_EQ(get_config().flags, 0x12u);
}

TEST_F(ConfigFile, SaveAfterAClampedReadStoresTheClampedVolume) {
  write_file(config_path(), valid(9, 1.5f));
  ASSERT_TRUE(read_config());
  ASSERT_TRUE(save_config());
  // Language 9 was read as -1 and volume 1.5 as 1.0, and those go to disk; flags 5 and 0.75 pass
  // through unchanged.
  EXPECT_EQ(read_file(config_path()), record_bytes(0x2E456D75u, 0x00010000u, 5, -1, 1.0f, 0.75f));
}

TEST_F(ConfigFile, FailedSaveReportsAndKeepsTheOldFile) {
  write_file(config_path(), valid());
  // The temporary file cannot be made: a folder sits where it would go.
  std::filesystem::create_directory(config_path() + ".tmp");
  // The file holds language 2, so a save that touched it would show.
  store_language_setting(1);
  EXPECT_FALSE(save_config());
  EXPECT_EQ(read_file(config_path()), valid());

  // No save folder at all.
  use_storage(root + "/nowhere");
  EXPECT_FALSE(save_config());
  EXPECT_FALSE(std::filesystem::exists(root + "/nowhere"));
}

TEST_F(ConfigFile, FlagBitsAreTakenModulo32) {
  std::filesystem::remove(config_path());
  read_config();
  EXPECT_TRUE(config_flag_clear(33));
  config_set_flag(1);
  EXPECT_FALSE(config_flag_clear(33));
  EXPECT_TRUE(config_flag_clear(2));
  // 63 modulo 32 is 31, which adds 0x80000000 to the 0x2 from flag 1.
  config_set_flag(63);
  EXPECT_EQ(get_config().flags, 0x80000002u);
}

}  // namespace
