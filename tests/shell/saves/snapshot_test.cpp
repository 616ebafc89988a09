// The suspend snapshot: a round trip through the file, the files the boot
// reader refuses and the shapes it takes, the restore's checks of the
// header records, a failed write, and a writer killed at random moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "audio/audio_sources.h"
#include "audio/sound_bank_blob.h"
#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/hle/hooks.h"
#include "emu/hle/overlay.h"
#include "emu/hle/packs.h"
#include "emu/services/audio_calls.h"
#include "shell/language_setting.h"
#include "shell/player.h"
#include "shell/saves/saves.h"
#include "shell/saves/stale_files.h"
#include "shell/shell_fixture.h"
#include "support/killed_writer.h"
#include "support/stdout_capture.h"

namespace {

namespace fs = std::filesystem;
using klvr::load_le32;
using klvr::store_le32;

// Music calls as the restore makes them.
struct play_call {
  i32 channel;
  std::string name;
  i32 loop;
  guest_addr address;
  u32 size;
};
std::vector<play_call> g_plays;
std::vector<i32> g_volumes;
i32 record_play(i32 c, const char* name, i32 loop, u32, guest_addr a, u32 size) {
  g_plays.push_back({c, name, loop, a, size});
  return 0;
}
i32 ok_for(i32, i32) { return 0; }
i32 minus_one(i32) { return -1; }
i32 zero(i32) { return 0; }
void nothing() {}
void nothing_for(i32) {}
void record_volume(i32 v) { g_volumes.push_back(v); }
constexpr music_service k_recording_music = {record_play, ok_for,  minus_one,   minus_one, zero,
                                             nothing,     nothing, nothing_for, nothing,   record_volume};
static_assert(every_field_set(k_recording_music));

int hook_callback() { return 0; }

// The sound-bank blob of one bank "sd_x" in slot 1 that holds no sounds:
// a 32-byte record, then the bank's 32-byte header.
std::vector<u8> one_bank_blob() {
  std::vector<u8> b(64, 0);
  store_le32(b.data() + 4, 0x73645F78u);
  store_le32(b.data() + 8, 1);
  store_le32(b.data() + 16, 32);
  return b;
}

// Fills guest memory with a pattern that differs in every word.
void fill_pattern(u32 seed) {
  u8* s = guest_ptr(guest_scratchpad_start);
  for (u32 i = 0; i < guest_scratchpad_size; i += 4) store_le32(s + i, (i * 2654435761u) ^ seed);
  u8* r = guest_ptr(guest_ram_start);
  for (u32 i = 0; i < guest_ram_size; i += 4) store_le32(r + i, (i * 40503u + 0x9E3779B9u) ^ seed);
  // The game's sound state idle (S1 and S4 zero): the restore calls no
  // guest routine.
  std::memset(guest_span(0x092375A0u, 0x30), 0, 0x30);
}
std::vector<u8> guest_bytes() {
  std::vector<u8> out(guest_scratchpad_size + guest_ram_size);
  std::memcpy(out.data(), guest_span(guest_scratchpad_start, guest_scratchpad_size), guest_scratchpad_size);
  std::memcpy(out.data() + guest_scratchpad_size, guest_span(guest_ram_start, guest_ram_size),
              guest_ram_size);
  return out;
}

class snapshot : public shell_data_dir {
 protected:
  void SetUp() override {
    shell_data_dir::SetUp();
    set_language(1);
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    reset_overlay_slots();
    discard_snapshot();
    load_saves();  // no files: an empty card, no snapshot
    g_plays.clear();
    g_volumes.clear();
    saved_music = installed_music_service();
  }
  void TearDown() override {
    set_music_service(saved_music);
    se_shutdown();  // every bank freed
    for (const guest_addr a : hooks) mips_remove_hook(a, -1);
    discard_snapshot();
    set_language(-1);
    shell_data_dir::TearDown();
  }

  // Runs body in a child process in a save folder where nothing can be
  // made, moved or removed (mode 555; root does so anyway, so the child
  // gives up root first). body returns the bits of what it found wrong and
  // sets the text to show with them; both come back here. -1 when root
  // cannot be given up here.
  int in_read_only_saves_without_root(const std::function<int(std::string&)>& body, std::string& text) {
    const std::string saves = data + "/snapshots", text_file = root + "/child.txt";
    for (const std::string& dir : {root, data}) EXPECT_EQ(chmod(dir.c_str(), 0777), 0);
    EXPECT_EQ(chmod(saves.c_str(), 0555), 0);
    const pid_t child = fork();
    if (child == 0) {
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(64);
      std::string out;
      const int wrong = body(out);
      test_files::write_file(text_file, std::vector<u8>(out.begin(), out.end()));
      _exit(wrong);
    }
    int status = 0;
    const bool ended = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status);
    EXPECT_EQ(chmod(saves.c_str(), 0755), 0);
    EXPECT_TRUE(ended) << "the child did not end by itself";
    if (!ended || WEXITSTATUS(status) == 64) return -1;
    text = test_files::read_text(text_file);
    return WEXITSTATUS(status);
  }

  // A valid file of the current language, as this program writes it.
  std::vector<u8> valid_file() {
    fill_pattern(0x1234);
    format_memory_card();
    take_snapshot();
    EXPECT_TRUE(write_snapshot());
    return read_file(snapshot_file_path());
  }

  const music_service* saved_music = nullptr;
  std::vector<guest_addr> hooks;
};

TEST_F(snapshot, RoundTripThroughTheFile) {
  fill_pattern(0xC0FFEE);
  format_memory_card();
  ASSERT_EQ(ProcSaveLoad(3), 1);  // the live card, which the restore keeps, read back by the boot
  const std::vector<u8> pattern = guest_bytes();
  // Hooks planted over the pattern.
  for (const guest_addr a : {0x08A00000u, 0x08A00010u, 0x09000004u}) {
    ASSERT_NE(mips_add_hook(a, hook_callback, -1), 0u);
    hooks.push_back(a);
  }
  std::vector<u32> break_words;
  for (const guest_addr a : hooks) {
    break_words.push_back(guest_read32(a));
    ASSERT_NE(break_words.back(), load_le32(pattern.data() + guest_scratchpad_size + (a - guest_ram_start)));
  }
  // Slots, a pack with one sub-file, music on both channels, sound banks.
  const overlay_slot_info info{0x08A00040u, 0x100, 0x08A00140u, 0x20, 0x08A00160u, 0x10, 0, 0};
  set_slot_info(2, 40, info);
  init_pack_slots();
  const guest_addr pb = pack_buffer_addr(pack_stp), ps = pack_slot_addr(pack_stp);
  guest_write32(pb + 8, 0x20);
  guest_write32(pb + 12, 0x40);
  guest_write32(ps + pack_slot_loaded, 3);
  guest_write32(ps + pack_slot_requested, 3);
  const std::vector<u8> with_pack = guest_bytes();
  snapshot_set_bgm(1, "/ps_stage1.ogg", 1, 0, 0);
  snapshot_set_bgm(0, "/ps_castle.ogg", 1, 0x08C00000u, 0x1000);
  sound_banks_restore(one_bank_blob());
  set_active_form(2);
  set_active_spell(6);

  take_snapshot();
  EXPECT_TRUE(snapshot_valid());
  ASSERT_TRUE(write_snapshot());
  EXPECT_EQ(fs::file_size(snapshot_file_path()), 424u + 12 + 0x4000 + 12 + 0xA00000 + 12 + 64);

  // A fresh boot in between: other memory, slots, banks and form.
  fill_pattern(0x5555);
  init_pack_slots();
  guest_write32(ps + pack_slot_requested, 7);
  set_slot_info(2, -1, overlay_slot_info{});
  se_shutdown();
  set_active_form(1);
  set_active_spell(1);
  load_saves();
  ASSERT_TRUE(snapshot_valid());
  EXPECT_EQ(current_bgm(0).name, std::string("/ps_castle.ogg"));
  set_music_service(&k_recording_music);
  ASSERT_TRUE(restore_snapshot());

  // Memory bit-exact but for the hooks, which are planted again.
  std::vector<u8> now = guest_bytes();
  for (size_t k = 0; k < hooks.size(); ++k) {
    const size_t at = guest_scratchpad_size + (hooks[k] - guest_ram_start);
    EXPECT_EQ(load_le32(now.data() + at), break_words[k]) << std::hex << hooks[k];
    std::memcpy(now.data() + at, with_pack.data() + at, 4);
  }
  EXPECT_TRUE(now == with_pack);
  // The file and the restored memory hold the game's own words under the
  // hooks.
  const std::vector<u8> f = read_file(snapshot_file_path());
  for (const guest_addr a : hooks) {
    const size_t at = guest_scratchpad_size + (a - guest_ram_start);
    EXPECT_EQ(load_le32(f.data() + 424 + 12 + at + 12), load_le32(pattern.data() + at)) << std::hex << a;
    mips_remove_hook(a, -1);
    EXPECT_EQ(guest_read32(a), load_le32(pattern.data() + at)) << std::hex << a;
  }
  hooks.clear();
  overlay_slot_info back{};
  get_slot_info(2, back);
  EXPECT_EQ(get_slot_overlay(2), 40);
  EXPECT_EQ(std::memcmp(&back, &info, sizeof info), 0);
  EXPECT_EQ(pack_subfile_addr(pack_stp, 0), pb + 128 + 0x20);
  EXPECT_EQ(pack_subfile_size(pack_stp, 0), 0x40u);
  ASSERT_EQ(g_plays.size(), 2u);
  EXPECT_EQ(g_plays[0].channel, 0);
  EXPECT_EQ(g_plays[0].name, "/ps_castle.ogg");
  EXPECT_EQ(g_plays[0].address, 0x08C00000u);
  EXPECT_EQ(g_plays[0].size, 0x1000u);
  EXPECT_EQ(g_plays[1].channel, 1);
  EXPECT_EQ(g_plays[1].name, "/ps_stage1.ogg");
  EXPECT_EQ(g_volumes, std::vector<i32>{0});
  std::vector<u8> blob;
  sound_banks_save(blob);
  EXPECT_EQ(blob, one_bank_blob());
  EXPECT_EQ(get_active_form(), 2);
  EXPECT_EQ(get_active_spell(0), 6);
}

TEST_F(snapshot, DamagedFilesAreRefused) {
  const std::vector<u8> good = valid_file();
  constexpr u32 ram_head = 424 + 12 + 0x4000;
  constexpr u32 blob_head = ram_head + 12 + 0xA00000;
  auto head = [](std::vector<u8>& f, u32 at, u32 tag, u32 address, u32 length) {
    store_le32(f.data() + at, tag);
    store_le32(f.data() + at + 4, address);
    store_le32(f.data() + at + 8, length);
  };
  struct row {
    const char* what;
    std::function<void(std::vector<u8>&)> damage;
  };
  const row rows[] = {
      {"size 0", [](std::vector<u8>& f) { f.clear(); }},
      {"423 bytes", [](std::vector<u8>& f) { f.resize(423); }},
      {"wrong magic", [](std::vector<u8>& f) { f[0] ^= 1; }},
      {"wrong version", [](std::vector<u8>& f) { store_le32(f.data() + 4, 0x00020000u); }},
      {"other language", [](std::vector<u8>& f) { store_le32(f.data() + 8, 2); }},
      {"wrong block tag", [](std::vector<u8>& f) { f[ram_head] ^= 0x20; }},
      {"length past the end", [&](std::vector<u8>& f) { head(f, blob_head, snapshot_block_tag, 0, 1); }},
      {"trailing bytes", [](std::vector<u8>& f) { f.resize(f.size() + 5, 0); }},
      {"a trailing block head cut short", [](std::vector<u8>& f) { f.resize(f.size() + 11, 0x63); }},
      {"a fourth block past the end",
       [&](std::vector<u8>& f) {
         std::vector<u8> extra(12);
         head(extra, 0, snapshot_block_tag, 0x08900000u, 0x100);
         f.insert(f.end(), extra.begin(), extra.end());
       }},
      {"blocks out of order, the scratchpad cut short",
       [&](std::vector<u8>& f) {
         // RAM first, then a scratchpad block of 0x3F00 bytes and the blob.
         std::vector<u8> g(f.begin(), f.begin() + 424);
         g.insert(g.end(), f.begin() + ram_head, f.begin() + blob_head);
         std::vector<u8> s(12 + 0x3F00);
         head(s, 0, snapshot_block_tag, 0x10000, 0x3F00);
         g.insert(g.end(), s.begin(), s.end());
         g.insert(g.end(), f.begin() + blob_head, f.end());
         f = g;
       }},
      {"the scratchpad's block moved to straddle its end: the scratchpad not read",
       [&](std::vector<u8>& f) { head(f, 424, snapshot_block_tag, 0x10100, 0x4000); }},
      {"a wrapping address",
       [&](std::vector<u8>& f) { head(f, ram_head, snapshot_block_tag, 0xFFFFF000u, 0xA00000); }},
      {"header only", [](std::vector<u8>& f) { f.resize(424); }},
      {"header and the sound block only",
       [&](std::vector<u8>& f) {
         std::vector<u8> g(f.begin(), f.begin() + 424);
         g.insert(g.end(), f.begin() + blob_head, f.end());
         f = g;
       }},
  };
  const std::string file = snapshot_file_path();
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<u8> f = good;
    r.damage(f);
    write_file(file, f);
    fill_pattern(0xABCD);
    const std::vector<u8> before = guest_bytes();
    test_output::stdout_capture printed;
    load_snapshot();
    const std::string out = printed.take();
    EXPECT_FALSE(snapshot_valid());
    EXPECT_EQ(static_cast<i32>(load_le32(snapshot_header_bytes() + 8)), get_language());
    EXPECT_FALSE(restore_snapshot());
    EXPECT_TRUE(guest_bytes() == before);
    // One line: a damaged file is kept aside under a name of its own (each
    // row's beside the earlier rows'), a file of another language stays to
    // be dropped by the next write.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    if (std::string(r.what) == "other language") {
      EXPECT_EQ(
          out.rfind("INFO: the snapshot \"" + file + "\" is of language 2, not of the language in use (1)",
                    0),
          0u)
          << out;
      EXPECT_TRUE(read_file(file) == f);
      fs::remove(file);
      continue;
    }
    const size_t kept = out.find(": kept as \"" + file + ".damaged");
    ASSERT_EQ(out.rfind("WARNING: the snapshot \"" + file + "\" is damaged (", 0), 0u) << out;
    ASSERT_NE(kept, std::string::npos) << out;
    const std::string aside = out.substr(kept + 11, out.find('"', kept + 11) - (kept + 11));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(read_file(aside) == f) << aside;
  }
}

// What the start-up finds at the snapshot's file and at its temporary
// file, and what is left after the next card change and the next snapshot:
// one line says what was found; a damaged file is kept under a name of its
// own, never over an earlier one; one of another language is dropped; a
// folder at the temporary name no longer stops every write, or is named.
TEST_F(snapshot, WhatTheStartUpFindsAtTheSnapshotsNames) {
  const std::vector<u8> good = valid_file();
  const std::string saves = get_save_dir(), file = snapshot_file_path(), tmp = file + ".tmp";
  const std::vector<u8> short_file(good.begin(), good.end() - 1);
  std::vector<u8> french = good, other_version = good;
  store_le32(french.data() + 8, 2);
  store_le32(other_version.data() + 4, 0x00010001u);
  const std::vector<u8> french_short(french.begin(), french.end() - 1);
  const std::vector<u8> earlier = {'o', 'l', 'd'};
  struct row {
    const char* what;
    std::vector<u8> in_file;  // what is in the file
    bool earlier_damaged;     // an "auto.sav.damaged" is there already
    i32 tmp_folder;           // 0 none, 1 an empty folder, 2 one with a file in it
    std::string line;         // the one line the start-up prints
    std::string kept_as;      // where the file's bytes are kept ("" nowhere)
    bool continued;           // the file read is offered to continue
    bool written;             // the next snapshot reaches the file
  };
  const row rows[] = {
      {"one byte short", short_file, false, 0,
       "WARNING: the snapshot \"" + file +
           "\" is damaged (its last 11 bytes are no whole block): kept as \"" + file +
           ".damaged\"; there is nothing to continue",
       file + ".damaged", false, true},
      {"one byte short beside an earlier damaged one", short_file, true, 0,
       "WARNING: the snapshot \"" + file +
           "\" is damaged (its last 11 bytes are no whole block): kept as \"" + file +
           ".damaged.2\"; there is nothing to continue",
       file + ".damaged.2", false, true},
      {"another version", other_version, false, 0,
       "WARNING: the snapshot \"" + file +
           "\" is damaged (its version is 00010001, not 00010000): kept as \"" + file +
           ".damaged\"; there is nothing to continue",
       file + ".damaged", false, true},
      {"of another language", french, false, 0,
       "INFO: the snapshot \"" + file +
           "\" is of language 2, not of the language in use (1): it is not offered to "
           "continue",
       "", false, true},
      // Judged whole before its language: kept, not dropped by the next write.
      {"one byte short, of another language", french_short, false, 0,
       "WARNING: the snapshot \"" + file +
           "\" is damaged (its last 11 bytes are no whole block): kept as \"" + file +
           ".damaged\"; there is nothing to continue",
       file + ".damaged", false, true},
      {"an empty folder at the temporary name", good, false, 1,
       "INFO: removed the temporary folder \"" + tmp + "\" an unfinished write left", "", true, true},
      {"a folder with a file in it at the temporary name", good, false, 2,
       "WARNING: the folder \"" + tmp + "\" cannot be removed (it is not empty): \"" + file +
           "\" cannot be written while it is there",
       "", true, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    for (const auto& e : fs::directory_iterator(saves)) fs::remove_all(e.path());
    const std::vector<u8>& put = r.in_file;
    write_file(file, put);
    if (r.earlier_damaged) write_file(file + ".damaged", earlier);
    if (r.tmp_folder) fs::create_directory(tmp);
    if (r.tmp_folder == 2) write_file(tmp + "/left.bin", earlier);

    test_output::stdout_capture printed;
    remove_stale_temp_files();
    load_saves();
    EXPECT_EQ(printed.take(), r.line + "\n");
    EXPECT_EQ(snapshot_in_file(), r.continued);
    if (!r.kept_as.empty()) {
      EXPECT_TRUE(read_file(r.kept_as) == put);
    }
    if (r.earlier_damaged) {
      EXPECT_EQ(read_file(file + ".damaged"), earlier);
    }

    // A card change writes the card and the snapshot held: nothing is
    // written in place of a damaged file's copy, and the file of another
    // language goes.
    EXPECT_EQ(ProcSaveLoad(3), 1);
    if (!r.kept_as.empty()) {
      EXPECT_TRUE(read_file(r.kept_as) == put);
    }
    EXPECT_EQ(fs::exists(file), r.continued);
    if (r.kept_as.empty() && !r.earlier_damaged) {
      EXPECT_FALSE(fs::exists(file + ".damaged"));
    }

    fill_pattern(0x5A5A);
    take_snapshot();
    EXPECT_EQ(write_snapshot(), r.written);
    EXPECT_EQ(snapshot_in_file(), r.written);
  }
}

// Blocks go where their address says: inside the scratchpad or the RAM
// there, any other (address 0 as this program writes it, or one that
// straddles the scratchpad's end) to the sound blob, the last such block
// read giving it. Such a file is a snapshot, and the next write keeps it.
TEST_F(snapshot, OtherShapesAreReadByAddress) {
  const std::vector<u8> good = valid_file();
  constexpr u32 ram_head = 424 + 12 + 0x4000;
  constexpr u32 blob_head = ram_head + 12 + 0xA00000;
  // A block of n bytes of `fill` at `address`, appended.
  auto append = [](std::vector<u8>& f, u32 address, u32 n, u8 fill) {
    std::vector<u8> extra(12 + n, fill);
    store_le32(extra.data(), snapshot_block_tag);
    store_le32(extra.data() + 4, address);
    store_le32(extra.data() + 8, n);
    f.insert(f.end(), extra.begin(), extra.end());
  };
  struct row {
    const char* what;
    std::function<void(std::vector<u8>&)> shape;
    std::vector<u8> blob;
    bool over_ram = false;  // the RAM word at 0x08A00000 from a fourth block
  };
  const row rows[] = {
      {"as written, an empty sound block", [](std::vector<u8>&) {}, {}},
      {"blocks in another order",
       [&](std::vector<u8>& f) {
         std::vector<u8> g(f.begin(), f.begin() + 424);
         g.insert(g.end(), f.begin() + blob_head, f.end());
         g.insert(g.end(), f.begin() + ram_head, f.begin() + blob_head);
         g.insert(g.end(), f.begin() + 424, f.begin() + ram_head);
         f = g;
       },
       {}},
      {"a fourth block over part of RAM",
       [&](std::vector<u8>& f) { append(f, 0x08A00000u, 8, 0xEE); },
       {},
       true},
      {"a fourth block straddling the scratchpad's end",
       [&](std::vector<u8>& f) { append(f, 0x13F00u, 0x200, 0x5C); }, std::vector<u8>(0x200, 0x5C)},
      {"a fourth block between the scratchpad and the RAM",
       [&](std::vector<u8>& f) { append(f, 0x00020000u, 8, 0x3E); }, std::vector<u8>(8, 0x3E)},
      {"a fourth block past the RAM's end", [&](std::vector<u8>& f) { append(f, 0x092FFFF0u, 0x20, 0x7A); },
       std::vector<u8>(0x20, 0x7A)},
      {"a fourth block whose range wraps past 4 GB",
       [&](std::vector<u8>& f) { append(f, 0xFFFFFFF0u, 0x20, 0x2B); }, std::vector<u8>(0x20, 0x2B)},
      {"the sound block at address 4, then a straddling block before it",
       [&](std::vector<u8>& f) {
         store_le32(f.data() + blob_head + 4, 4);
         std::vector<u8> g(f.begin(), f.begin() + blob_head);
         append(g, 0x13F00u, 0x200, 0x5C);
         g.insert(g.end(), f.begin() + blob_head, f.end());
         f = g;
       },
       {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<u8> f = good;
    r.shape(f);
    write_file(snapshot_file_path(), f);
    fill_pattern(0x7777);
    load_saves();
    EXPECT_TRUE(snapshot_valid());
    EXPECT_EQ(snapshot_sound_blob(), r.blob);
    EXPECT_TRUE(write_snapshot());
    ASSERT_TRUE(fs::exists(snapshot_file_path()));
    EXPECT_EQ(fs::file_size(snapshot_file_path()), good.size() + r.blob.size());
    EXPECT_TRUE(restore_snapshot());
    EXPECT_EQ(guest_read32(0x08A00100u), (0x100100u * 40503u + 0x9E3779B9u) ^ 0x1234u);
    EXPECT_EQ(guest_read32(0x00010010u), (0x10u * 2654435761u) ^ 0x1234u);
    EXPECT_EQ(guest_read32(0x00013FF0u), (0x3FF0u * 2654435761u) ^ 0x1234u);
    // A fourth block inside the RAM wins over the RAM block.
    EXPECT_EQ(guest_read32(0x08A00000u),
              r.over_ram ? 0xEEEEEEEEu : (0x100000u * 40503u + 0x9E3779B9u) ^ 0x1234u);
  }
}

TEST_F(snapshot, RestoreDropsBadRecords) {
  set_slot_info(3, 12, overlay_slot_info{0x08A00040u, 4, 0, 0, 0, 0, 0, 0});
  const std::vector<u8> good = valid_file();
  struct row {
    const char* what;
    std::function<void(std::vector<u8>&)> edit;
    i32 slot1;
    size_t plays;
    std::string name0;
  };
  auto bgm = [](std::vector<u8>& f, u32 c, const char* name, u32 address, u32 size) {
    u8* b = f.data() + 252 + 76 * c;
    std::memset(b, 0, 64);
    std::memcpy(b, name, std::min<size_t>(std::strlen(name), 64));
    b[64] = 1;
    store_le32(b + 68, address);
    store_le32(b + 72, size);
  };
  const std::string long_name(70, 'm');
  const row rows[] = {
      {"good records",
       [&](std::vector<u8>& f) {
         bgm(f, 0, "/a.ogg", 0, 0);
         store_le32(f.data() + 36, 5);
       },
       5, 1, "/a.ogg"},
      {"overlay index 181", [](std::vector<u8>& f) { store_le32(f.data() + 36, 181); }, -1, 0, ""},
      {"overlay index -2", [](std::vector<u8>& f) { store_le32(f.data() + 36, static_cast<u32>(-2)); }, -1, 0,
       ""},
      {"a music name without its end", [&](std::vector<u8>& f) { bgm(f, 0, long_name.c_str(), 0, 0); }, -1, 1,
       std::string(63, 'm')},
      {"music data outside RAM", [&](std::vector<u8>& f) { bgm(f, 0, "/b.ogg", 0x00010000u, 16); }, -1, 0,
       ""},
      {"music data past RAM's end", [&](std::vector<u8>& f) { bgm(f, 0, "/b.ogg", 0x092FFFF0u, 0x20); }, -1,
       0, ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<u8> f = good;
    r.edit(f);
    write_file(snapshot_file_path(), f);
    set_slot_info(1, -1, overlay_slot_info{});
    set_slot_info(3, -1, overlay_slot_info{});
    load_saves();
    ASSERT_TRUE(snapshot_valid());
    g_plays.clear();
    set_music_service(&k_recording_music);
    EXPECT_TRUE(restore_snapshot());
    EXPECT_EQ(get_slot_overlay(1), r.slot1);
    EXPECT_EQ(get_slot_overlay(3), 12);  // the good records stay
    ASSERT_EQ(g_plays.size(), r.plays);
    if (r.plays) {
      EXPECT_EQ(g_plays[0].name, r.name0);
    }
  }
}

TEST_F(snapshot, FailedWriteKeepsThePreviousFile) {
  const std::vector<u8> old = valid_file();
  fill_pattern(0x9999);
  take_snapshot();
  fs::create_directory(snapshot_file_path() + ".tmp");
  EXPECT_FALSE(write_snapshot());
  EXPECT_TRUE(read_file(snapshot_file_path()) == old);
  fs::remove(snapshot_file_path() + ".tmp");
  EXPECT_TRUE(write_snapshot());
  EXPECT_FALSE(read_file(snapshot_file_path()) == old);
}

// The file goes to the save folder of the storage path in force, not to
// the one of the last boot.
TEST_F(snapshot, FileFollowsTheStoragePath) {
  const std::string first = get_save_dir() + "auto.sav";
  const std::string other = root + "/other";
  fs::create_directories(other + "/snapshots");
  use_storage(other);
  take_snapshot();
  EXPECT_TRUE(write_snapshot());
  EXPECT_EQ(snapshot_file_path(), other + "/snapshots/auto.sav");
  EXPECT_TRUE(fs::exists(other + "/snapshots/auto.sav"));
  EXPECT_FALSE(fs::exists(first));
}

TEST_F(snapshot, DiscardForgetsAndRemoves) {
  valid_file();
  snapshot_set_bgm(0, "/x.ogg", 1, 0, 0);
  discard_snapshot();
  EXPECT_FALSE(snapshot_valid());
  EXPECT_FALSE(fs::exists(snapshot_file_path()));
  EXPECT_EQ(current_bgm(0).name[0], 0);
  EXPECT_FALSE(restore_snapshot());
}

// With no snapshot held, only a regular file at the snapshot's name is
// removed, and not one its user has made read-only. Anything else put
// there while the program runs (a link, which is never followed, or a
// folder) stays as it is, said in one "WARNING: " line as a write that
// meets it says it, and is held: the later boots of the run do not offer
// it, their writes do not touch it, and once it is gone a boot lets the
// hold go.
TEST_F(snapshot, ADiscardRemovesOnlyARegularFileAtItsName) {
  const std::string path = snapshot_file_path(), target = root + "/elsewhere.bin";
  const std::vector<u8> theirs = {7, 7, 7};
  std::vector<u8> read_only;
  struct row {
    const char* what;
    std::function<void()> put;
    const char* reason;
    std::function<bool()> intact;
  };
  const row rows[] = {
      {"a link to a file elsewhere",
       [&] {
         write_file(target, theirs);
         fs::create_symlink(target, path);
       },
       "a symbolic link, not a regular file",
       [&] { return fs::is_symlink(path) && read_file(target) == theirs; }},
      {"a link to nothing", [&] { fs::create_symlink(root + "/nothing", path); },
       "a symbolic link, not a regular file", [&] { return fs::is_symlink(path); }},
      {"an empty folder", [&] { fs::create_directory(path); }, "a folder, not a regular file",
       [&] { return fs::is_directory(path) && fs::is_empty(path); }},
      {"a read-only file",
       [&] {
         write_file(path, read_only);
         ASSERT_EQ(chmod(path.c_str(), 0444), 0);
       },
       "a read-only file, mode 0444", [&] { return read_file(path) == read_only; }},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    read_only = valid_file();
    load_saves();
    ASSERT_TRUE(snapshot_in_file());
    fs::remove(path);
    r.put();

    test_output::stdout_capture printed;
    discard_snapshot();
    EXPECT_FALSE(write_snapshot());  // held: not said again
    load_saves();
    EXPECT_FALSE(snapshot_in_file());
    EXPECT_EQ(printed.take(),
              "WARNING: the snapshot \"" + path + "\" cannot be written (" + r.reason +
                  "): the change is kept in memory only; it is not written over in this run\n");
    EXPECT_TRUE(r.intact());
    EXPECT_FALSE(snapshot_valid());

    fs::remove(path);
    fs::remove(target);
    test_output::stdout_capture quiet;
    load_saves();  // nothing there: the hold goes
    EXPECT_TRUE(write_snapshot());
    EXPECT_EQ(quiet.take(), "");
  }
}

// A discard in a save folder where nothing can be removed (mode 555; root
// removes anyway, so the run gives up root in a child process first): the
// failed removal is named in an "ERROR: " line, and the boots of the rest
// of the run (every play command boots) do not offer the forgotten file
// to continue.
TEST_F(snapshot, AFailedRemovalIsReportedAndItsFileIsNotContinued) {
  const std::vector<u8> old = valid_file();
  const std::string path = snapshot_file_path();
  // What the child found wrong, one bit each.
  enum : int { not_offered_first = 1, no_error_line = 2, offered_after_boot = 4, said_gone = 8 };
  std::string out;
  const int wrong = in_read_only_saves_without_root(
      [&](std::string& printed_out) {
        int w = 0;
        load_saves();
        if (!snapshot_in_file()) w |= not_offered_first;
        test_output::stdout_capture printed;
        discard_snapshot();
        printed_out = printed.take();
        const std::string line =
            "ERROR: the snapshot \"" + path + "\" could not be removed: " + std::strerror(EACCES);
        if (printed_out.rfind(line, 0) != 0 || std::count(printed_out.begin(), printed_out.end(), '\n') != 1)
          w |= no_error_line;
        test_output::stdout_capture later;
        load_saves();
        if (snapshot_valid() || snapshot_in_file()) w |= offered_after_boot;
        discard_snapshot();  // tried again, not said again
        load_saves();
        if (snapshot_valid() || snapshot_in_file()) w |= offered_after_boot;
        if (write_snapshot()) w |= said_gone;  // the file is still there
        if (!later.take().empty()) w |= no_error_line;
        return w;
      },
      out);
  if (wrong < 0) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(wrong & not_offered_first, 0) << "the file was not offered before the discard";
  EXPECT_EQ(wrong & no_error_line, 0) << out;
  EXPECT_EQ(wrong & offered_after_boot, 0) << "a boot offered the forgotten file";
  EXPECT_EQ(wrong & said_gone, 0);
  EXPECT_TRUE(read_file(path) == old) << "the file was changed";

  // The next start (this process, which never met the failure) finds the
  // file as it was.
  test_output::stdout_capture quiet;
  load_saves();
  EXPECT_TRUE(snapshot_in_file());
  EXPECT_EQ(quiet.take(), "");
}

// A damaged snapshot in a save folder where nothing can be moved or made:
// it is held in place with one "WARNING: " line, which the later boots of
// the run (every play command boots) do not give again, and no write or
// discard of the run replaces or removes it.
TEST_F(snapshot, ADamagedSnapshotThatCannotBeMovedAsideIsHeldAndSaidOnce) {
  const std::string path = snapshot_file_path();
  const std::vector<u8> damaged = {'o', 't', 'u', 'a', 1, 2, 3};
  write_file(path, damaged);
  // What the child found wrong, one bit each.
  enum : int { wrong_lines = 1, offered = 2, written = 4 };
  std::string out;
  const int wrong = in_read_only_saves_without_root(
      [&](std::string& printed_out) {
        int w = 0;
        test_output::stdout_capture printed;
        load_saves();
        const std::string first = printed.take();
        test_output::stdout_capture printed_later;
        load_saves();  // a New Game's boot
        if (snapshot_valid() || snapshot_in_file()) w |= offered;
        fill_pattern(0x6161);
        take_snapshot();
        if (write_snapshot()) w |= written;
        discard_snapshot();
        load_saves();
        const std::string later = printed_later.take();
        const std::string line =
            "WARNING: the snapshot \"" + path +
            "\" is damaged (it has 7 bytes, fewer than its 424-byte header) and cannot be moved "
            "aside (" +
            std::strerror(EACCES) +
            "): there is nothing to continue, and it is not written over in this run\n";
        if (first != line || later.find("WARNING: ") != std::string::npos) w |= wrong_lines;
        if (later != "ERROR: the snapshot \"" + path +
                         "\" is not written: it is damaged and could not be moved aside\n")
          w |= wrong_lines;
        printed_out = first + later;
        return w;
      },
      out);
  if (wrong < 0) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(wrong & wrong_lines, 0) << out;
  EXPECT_EQ(wrong & offered, 0) << "a boot offered the damaged file";
  EXPECT_EQ(wrong & written, 0) << "a write was said to have reached the file";
  EXPECT_TRUE(read_file(path) == damaged) << "the file was changed";
  EXPECT_FALSE(fs::exists(path + ".damaged"));
}

// A snapshot taken after a discard in the same boot (as the first one of a
// play that a card save's load started) is of the current language: it is
// kept and can be continued, in this run and after a boot.
TEST_F(snapshot, ASnapshotTakenAfterADiscardCanBeContinued) {
  valid_file();
  discard_snapshot();
  fill_pattern(0x4242);
  take_snapshot();
  ASSERT_TRUE(write_snapshot());
  fill_pattern(0x1111);
  EXPECT_TRUE(restore_snapshot());
  EXPECT_EQ(guest_read32(0x08A00100u), (0x100100u * 40503u + 0x9E3779B9u) ^ 0x4242u);
  load_saves();
  EXPECT_TRUE(snapshot_valid());
  fill_pattern(0x1111);
  EXPECT_TRUE(restore_snapshot());
  EXPECT_EQ(guest_read32(0x08A00100u), (0x100100u * 40503u + 0x9E3779B9u) ^ 0x4242u);
}

TEST_F(snapshot, MusicRecords) {
  struct row {
    const char* name;
    i32 stage;  // overlay in slot 2
    bool regular;
  };
  const row rows[] = {{"/ps_castle.ogg", -1, true},  {"/ps_rboss.ogg", -1, false},
                      {"/ps_lboss.ogg", 3, false},   {"/ps_rboss.ogg2", -1, true},
                      {"/ps_castle.ogg", 36, false}, {"/ps_castle.ogg", 52, false},
                      {"/ps_castle.ogg", 53, true},  {"/ps_castle.ogg", 35, true}};
  for (const row& r : rows) {
    set_slot_info(2, r.stage, overlay_slot_info{});
    EXPECT_EQ(is_regular_bgm(r.name), r.regular) << r.name << " " << r.stage;
  }
  const std::string n63(63, 'q'), n70(70, 'q');
  snapshot_set_bgm(1, n63.c_str(), 3, 0x08A00000u, 9);
  EXPECT_EQ(current_bgm(1).name, n63);
  EXPECT_EQ(current_bgm(1).loop, 1);
  snapshot_set_bgm(1, n70.c_str(), 1, 0, 0);
  EXPECT_EQ(current_bgm(1).name, n63);
  snapshot_set_bgm(1, nullptr, 0, 0, 0);
  EXPECT_EQ(current_bgm(1).name[0], 0);
}

// A writer killed at any moment leaves each file whole: the old one or the
// new one (200 rounds, or as many as KLVR_KILL_SECONDS allows, never fewer
// than 20).
TEST_F(snapshot, KilledWriterLeavesOldOrNew) {
  // The two versions differ in a word at each end of guest RAM and in a
  // card byte; the files stay full size, so a kill can land anywhere in a
  // whole write, and the writer spends its time writing, not filling.
  fill_pattern(0x1000);
  auto prepare = [](u32 v) {
    store_le32(guest_ptr(guest_ram_start), 0x1000 + v);
    store_le32(guest_ptr(guest_ram_start + guest_ram_size - 4), 0x2000 + v);
    card_image()[5] = static_cast<u8>(v);
    take_snapshot();
  };
  std::vector<u8> snap[2], card[2];
  for (u32 v = 0; v < 2; ++v) {
    prepare(v);
    ASSERT_EQ(ProcSaveLoad(3), 1);
    snap[v] = read_file(snapshot_file_path());
    card[v] = read_file(card_file_path());
  }
  ASSERT_NE(snap[0], snap[1]);
  ASSERT_NE(card[0], card[1]);
  killed_writer::kill_rounds(
      21, 200, 20,
      [&](u32 n) {
        prepare(n & 1);
        write_snapshot();
        ProcSaveLoad(3);
      },
      [&](int round) {
        const std::vector<u8> s = read_file(snapshot_file_path()), c = read_file(card_file_path());
        ASSERT_TRUE(s == snap[0] || s == snap[1]) << "round " << round << ", " << s.size() << " bytes";
        ASSERT_TRUE(c == card[0] || c == card[1]) << "round " << round << ", " << c.size() << " bytes";
      });
}

}  // namespace
