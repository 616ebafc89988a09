// The game data's files as the program opens them, with something at a
// file's name that is not what it should be: a named pipe (never waited
// on: reported once and taken as missing) and damaged contents (reported
// and taken as missing).
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/boot.h"
#include "audio/movie/movie_player.h"
#include "audio/music/bgm_stream.h"
#include "audio/sfx/se_calls.h"
#include "audio/stream/stream_player.h"
#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/gpu/vram.h"
#include "emu/hle/asset_paths.h"
#include "emu/hle/files.h"
#include "emu/hle/game_tables.h"
#include "emu/hle/overlay.h"
#include "emu/hle/packs.h"
#include "klvr/base_dir.h"
#include "klvr/game_file.h"
#include "screens/game_picture.h"
#include "screens/game_screen.h"
#include "support/pipe_watchdog.h"
#include "support/scratch_dir.h"
#include "support/stdout_capture.h"
#include "text/fonts.h"
#include "ui/fake_gl.h"
#include "ui/image.h"
#include "ui/sprite.h"
#include "ui/sprite_table.h"

namespace {

// A data folder of its own per case, the other edition, the guest machine
// reset.
class GameDataFiles : public testing::Test {
 protected:
  void SetUp() override {
    is_jp_edition = 0;
    set_asset_language_source(nullptr);
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    reset_game_file_reports();
    use_folder();
  }
  void TearDown() override {
    menu_sounds_reset_preload();
    bgm_stream_stop();
    set_base_dir("");
  }
  // A new empty data folder, made the base folder.
  void use_folder() {
    folder = std::make_unique<test_files::scratch_dir>("data");
    set_base_dir(folder->dir() + "/");
  }

  std::unique_ptr<test_files::scratch_dir> folder;
};

void write_text(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

struct reader_row {
  const char* kind;
  std::string file;  // under "assets/"
  std::function<void()> open;
};

std::vector<reader_row> reader_rows() {
  return {
      {"a font", std::string("ui/game/fonts/") + font_list[0].name + ".fnt",
       [] {
         load_fonts();
         free_fonts();
       }},
      {"the game tables", "tables/game_tables.txt",
       [] { load_game_tables(asset_path("tables/game_tables.txt")); }},
      {"a module", std::string("pspbin/eu/") + overlay_name(1) + ".bin",
       [] {
         reset_overlay_slots();
         load_overlay(1, 0, 0);
       }},
      {"a texture pack", "pack/eu/tp00.bin", [] { load_texture_pack(0); }},
      {"the field map", "f_map.bin", [] { load_field_map(); }},
      {"a file the game reads by name", "sd/data.bin",
       [] {
         u8 buf[16];
         read_asset_file("SD/DATA.BIN;1", buf, 0, sizeof buf);
       }},
      {"a BMP picture", "ui/game/mask_sheet.bmp",
       [] { free_image(load_image(asset_path("ui/game/mask_sheet.bmp").c_str(), 1)); }},
      {"a PNG picture", "ui/game/ctrl_sheet.png",
       [] { free_image(load_image(asset_path("ui/game/ctrl_sheet.png").c_str(), 0)); }},
      {"an atlas index", std::string("ui/") + atlas_dir_table()[0].name + ".txt",
       [] { delete sprite_atlas_create(atlas_dir_table()[0].name); }},
      {"an atlas picture, for two of its sprites", std::string("ui/") + atlas_dir_table()[0].name + ".png",
       [] {
         // Two sprites of the first atlas in its index, each resolved on
         // its own.
         std::string index;
         std::vector<sprite_id> ids;
         for (const sprite_name_row& n : sprite_name_table())
           if (n.atlas == 0 && ids.size() < 2) {
             ids.push_back(n.id);
             index += n.name + " = 0 0 8 8\n";
           }
         write_text(asset_path(std::string("ui/") + atlas_dir_table()[0].name + ".txt"), index);
         ui_sprites_reset();
         for (const sprite_id id : ids) ui_get_sprite(id);
         ui_sprites_reset();
       }},
      {"a sound bank", "sound/se/sd_x.spk", [] { se_load_bank("SOUND/SE/SD_X.SPK;1", 0, 0); }},
      {"a menu sound read ahead", "sound/se/sfx_valid.ogg",
       [] {
         menu_sounds_reset_preload();
         preload_menu_sounds();
       }},
      {"a menu sound played from its file", "sound/se/sfx_valid.ogg",
       [] {
         menu_sounds_reset_preload();
         play_menu_sound(1, 0);
       }},
      {"the menu music", "sound/ps_bgm/ps_name.ogg",
       [] {
         play_menu_music();
         stop_menu_music();
       }},
      {"game music", "sound/ps_bgm/ps_church.ogg",
       [] {
         PlayAT3(0, "sound/ps_bgm/ps_church.at3", 0, 0, 0, 0);
         StopAllAT3();
       }},
      {"a movie", std::string("movie/") + movie_file_name(0), [] { PlayMovieFile(0, 0); }},
  };
}

// Each row opens its file twice with nothing at the name and twice with a
// named pipe there: the second run is not held up, prints one line that
// names the pipe (the second open says nothing more), and otherwise does
// what the first did.
TEST_F(GameDataFiles, ANamedPipeIsReportedOnceAndTakenAsMissing) {
  for (const reader_row& r : reader_rows()) {
    SCOPED_TRACE(r.kind);
    use_folder();
    test_output::stdout_capture missing_run;
    r.open();
    r.open();
    const std::string missing = missing_run.take();

    const std::string path = folder->dir() + "/assets/" + r.file;
    ASSERT_TRUE(test_files::pipe_watchdog::make_pipe(path)) << path;
    test_files::pipe_watchdog guard(path);
    test_output::stdout_capture pipe_run;
    r.open();
    r.open();
    std::string printed = pipe_run.take();
    EXPECT_FALSE(guard.fired()) << "the open waited on the named pipe";

    const std::string line = "WARNING: the game file \"" + path +
                             "\" cannot be read (a named pipe, not a regular file); it is taken as missing\n";
    const size_t at = printed.find(line);
    EXPECT_NE(at, std::string::npos) << printed;
    if (at == std::string::npos) continue;
    printed.erase(at, line.size());
    EXPECT_EQ(printed.find(line), std::string::npos) << "reported more than once";
    EXPECT_EQ(printed, missing);
  }
}

// A file of a gigabyte (sparse: it costs no disk) where a reader that
// holds its whole file in memory is bounded: the reader stops at its bound
// and gives one line naming the file; an atlas index keeps the lines that
// end inside its bound.
TEST_F(GameDataFiles, AHugeFileIsCutOrRefusedAtTheReadersBound) {
  constexpr off_t k_huge = off_t{1} << 30;
  const std::string index = std::string("ui/") + atlas_dir_table()[0].name + ".txt";
  struct row {
    const char* kind;
    std::string file;  // under "assets/"
    std::string head;  // its first bytes; zero bytes up to the gigabyte follow
    std::function<void()> open;
    std::string line;  // after "WARNING: "; $ stands for the file's path
  } rows[] = {
      {"a font", std::string("ui/game/fonts/") + font_list[0].name + ".fnt", "",
       [] {
         load_fonts();
         free_fonts();
       },
       std::string("Font ") + font_list[0].name + ": file too large"},
      {"the game tables", "tables/game_tables.txt", "",
       [] { EXPECT_FALSE(load_game_tables(asset_path("tables/game_tables.txt"))); },
       "game tables \"$\" could not be read"},
      {"a menu sound", "sound/se/sfx_valid.ogg", "",
       [] {
         menu_sounds_reset_preload();
         preload_menu_sounds();
       },
       "menu sound \"$\" could not be read"},
      {"an atlas index", index, "Box_Corner = 1 2 3 4\nbox_edge = 5 6 7 8\n",
       [] {
         std::unique_ptr<sprite_atlas> a(sprite_atlas_create(atlas_dir_table()[0].name));
         ASSERT_EQ(a->regions.size(), 2u);
         EXPECT_EQ(a->regions["box_corner"].w, 3.0f);
         EXPECT_EQ(a->regions["box_edge"].h, 8.0f);
       },
       "sprite atlas index \"$\" is larger than 16777216 bytes: only the lines within its first 16777216 "
       "are read"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.kind);
    use_folder();
    const std::string path = folder->path("assets/" + r.file);
    write_text(path, r.head);
    ASSERT_EQ(::truncate(path.c_str(), k_huge), 0);
    test_output::stdout_capture printed;
    r.open();
    const std::string out = printed.take();
    std::string line = r.line;
    if (const size_t at = line.find('$'); at != std::string::npos) line.replace(at, 1, path);
    line = "WARNING: " + line + "\n";
    const size_t at = out.find(line);
    EXPECT_NE(at, std::string::npos) << out;
    if (at == std::string::npos) continue;
    std::string rest = out;
    rest.erase(at, line.size());
    EXPECT_EQ(rest.find(path), std::string::npos) << "the file named again: " << out;
    EXPECT_EQ(rest.find(line), std::string::npos) << out;
  }
}

std::vector<u8> random_bytes(size_t n, u32 seed) {
  std::mt19937 gen(seed);
  std::vector<u8> v(n);
  for (u8& b : v) b = static_cast<u8>(gen());
  return v;
}

// Damaged files that used to be dropped without a word: each gives one
// line naming the file and what is wrong (a sound played again is not
// reported again), and is taken as missing.
TEST_F(GameDataFiles, DamagedFilesAreReportedOnceAndTakenAsMissing) {
  const std::string music = "sound/ps_bgm/ps_name.ogg", effect = "sound/se/sfx_valid.ogg",
                    mask = "ui/game/mask_sheet.bmp";
  struct row {
    const char* kind;
    std::string file;
    std::vector<u8> bytes;
    std::function<void()> open;  // as the program does, sounds more than once
    std::function<bool()> absent;
    std::string line;  // after "WARNING: "; $ stands for the file's path
  } rows[] = {
      {"menu music of random bytes", music, random_bytes(4096, 1),
       [] {
         play_menu_music();
         play_menu_music();
       },
       [] { return snd_stream_player_get()->channels[0].state.load() == SND_STATE_IDLE; },
       "menu sound \"$\" is not an Ogg Vorbis stream; it is not played"},
      {"a menu sound of random bytes", effect, random_bytes(4096, 2),
       [] {
         preload_menu_sounds();
         play_menu_sound(1, 0);
         play_menu_sound(1, 0);
       },
       [] { return snd_stream_player_get()->channels[2].state.load() == SND_STATE_IDLE; },
       "menu sound \"$\" is not an Ogg Vorbis stream; it is not played"},
      {"a touch mask of random bytes", mask, random_bytes(4096, 3),
       [] {
         fake_gl::scope gl;
         game_screen_handler(0);
         if (!get_mask_sheet()) game_screen_handler(4);
       },
       [] { return get_mask_sheet() == nullptr; },
       "the touch mask \"$\" is not a BMP picture that can be read; the touch controls answer in their whole "
       "rectangles"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.kind);
    use_folder();
    menu_sounds_reset_preload();
    const std::string path = folder->file("assets/" + r.file, r.bytes);
    test_output::stdout_capture printed;
    r.open();
    EXPECT_TRUE(r.absent());
    std::string line = r.line;
    line.replace(line.find('$'), 1, path);
    EXPECT_EQ(printed.take(), "WARNING: " + line + "\n");
  }
}

// The field map holds at most 0x8000 bytes: an empty file reads nothing
// and a larger one its first 0x8000 bytes, each with its line; a missing
// one is reported by the file layer alone.
TEST_F(GameDataFiles, AFieldMapThatIsEmptyOrTooLargeIsReported) {
  const guest_addr at = game_addr(game::field_map);
  struct row {
    const char* kind;
    bool present;
    size_t size;
    std::string printed;
  } rows[] = {
      {"missing", false, 0, "Missing file: \"f_map.bin\"\n"},
      {"empty", true, 0, "WARNING: the field map \"f_map.bin\" is empty: nothing is read\n"},
      {"exactly the field map", true, game::field_map_max, ""},
      {"larger than the field map", true, game::field_map_max + 100,
       "WARNING: the field map \"f_map.bin\" is 32868 bytes, more than the 32768 it may hold: only its first "
       "32768 are read\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.kind);
    use_folder();
    std::memset(guest_ptr(at), 0xEE, game::field_map_max + 100);
    const std::vector<u8> bytes = random_bytes(r.size, 4);
    if (r.present) folder->file("assets/f_map.bin", bytes);
    test_output::stdout_capture printed;
    load_field_map();
    EXPECT_EQ(printed.take(), r.printed);
    const size_t read = std::min<size_t>(r.size, game::field_map_max);
    if (read) {
      EXPECT_EQ(std::memcmp(guest_ptr(at), bytes.data(), read), 0);
    }
    EXPECT_EQ(guest_ptr(at)[read], 0xEE) << "read past the field map";
  }
}

}  // namespace
