// Sound-effect banks: keys, the bank reader and its refusals, loads from
// files and packs into the slot table, failed loads, the node pool.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "audio/sfx/se_fixture.h"
#include "emu/hle/packs.h"
#include "klvr/base_dir.h"
#include "klvr/le.h"
#include "klvr/log.h"
#include "support/scratch_dir.h"
#include "support/stdout_capture.h"

namespace {

// The key is the name after the last slash, cut at the dot and at eight characters, with the first
// character in the top byte and unused low bytes zero.
struct key_case {
  const char* name;
  const char* file_name;
  se_bank_key key;
};

// For sd_x the bytes are 0x73, 0x64, 0x5F and 0x78, then four zero bytes. From abcdefghij the i
// and j are dropped. A path that ends in a slash leaves no characters and gives 0, the value an
// empty slot also holds.
const key_case kKeyCases[] = {
    {"ShortName", "sd_x.spk;1", 0x73645F7800000000ull},
    {"AfterTheLastSlash", "sound/SE/sd_x.spk;1", 0x73645F7800000000ull},
    {"EightCharactersAtMost", "abcdefghij.spk", 0x6162636465666768ull},
    {"NoDot", "sd_ab", 0x73645F6162000000ull},
    {"Empty", "sound/", 0},
};

class BankKey : public ::testing::TestWithParam<key_case> {};

TEST_P(BankKey, PacksTheNameFromTheTopByte) {
  EXPECT_EQ(make_se_bank_key(GetParam().file_name), GetParam().key);
}
INSTANTIATE_TEST_SUITE_P(Cases, BankKey, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A two-sound bank: a 48000 Hz tone and a 24000 Hz tone.
std::vector<u8> two_sound_bank() {
  // Two sounds are needed so that a case can damage entry 1, the last one, and leave entry 0
  // intact.
  spk_sound a, b;
  a.vag = spk_tone_vag(440, 280, 48000, 8000);
  b.vag = spk_tone_vag(440, 280, 24000, 8000);
  return spk_make({a, b});
}

// The bank's own header and table are little-endian, while the size in a VAG header is big-endian,
// so the damage cases need both writers. Neither checks bounds: the four bytes from at must lie
// inside the vector.
void put32(std::vector<u8>& b, size_t at, u32 v) { klvr::store_le32(b.data() + at, v); }
void put_be32(std::vector<u8>& b, size_t at, u32 v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<u8>(v >> (24 - 8 * i));
}
// The table follows a 32-byte header with 32 bytes per sound, and the first word of an entry is
// the offset of that sound's VAG header from the start of the bank. For sound 1 it is read at byte
// 64.
u32 offset_of(const std::vector<u8>& b, u32 sound) { return klvr::load_le32(b.data() + 32 + 32 * sound); }

struct parse_case {
  const char* name;
  // Edits a freshly built bank in place, so no case sees the damage of another.
  std::function<void(std::vector<u8>&)> damage;
  bool accepted;
};

// The limits are hit exactly. A count of size / 32 fills the file without room for the 32-byte
// header. 0x08000000 entries of 32 bytes are 2^32, which is 0 in 32-bit arithmetic. An offset of
// size - 47 leaves one byte too few for a 48-byte VAG header. 0xFFFFFFF0 + 48 wraps to 0x20, so an
// end computed in 32 bits would seem to lie inside the bank.
const parse_case kParseCases[] = {
    {"Whole", [](std::vector<u8>&) {}, true},
    {"NoSounds", [](std::vector<u8>& b) { put32(b, 8, 0); }, true},
    {"ShorterThanItsHeader", [](std::vector<u8>& b) { b.resize(31); }, false},
    {"CountPastTheTable", [](std::vector<u8>& b) { put32(b, 8, static_cast<u32>(b.size() / 32)); }, false},
    {"CountThatWrapsIn32Bits", [](std::vector<u8>& b) { put32(b, 8, 0x08000000u); }, false},
    {"HeaderOutside", [](std::vector<u8>& b) { put32(b, 32 + 32, static_cast<u32>(b.size() - 47)); }, false},
    {"HeaderNearTheTopOfTheAddressSpace", [](std::vector<u8>& b) { put32(b, 32, 0xFFFFFFF0u); }, false},
    {"DataOneBytePastTheEnd",
     [](std::vector<u8>& b) {
       const u32 at = offset_of(b, 1);
       // The data starts at + 48, so size - at - 48 bytes reach exactly to the end and one more
       // must be refused. The size field is at byte 12 of the VAG header.
       put_be32(b, at + 12, static_cast<u32>(b.size() - at - 48 + 1));
     },
     false},
    {"DataToTheLastByte",
     [](std::vector<u8>& b) {
       const u32 at = offset_of(b, 1);
       put_be32(b, at + 12, static_cast<u32>(b.size() - at - 48));
     },
     true},
    {"DataSizeNear4GiB", [](std::vector<u8>& b) { put_be32(b, offset_of(b, 0) + 12, 0xFFFFFFF0u); }, false},
    {"CutInsideTheLastSound", [](std::vector<u8>& b) { b.resize(b.size() - 16); }, false},
};

class BankParse : public ::testing::TestWithParam<parse_case> {};

TEST_P(BankParse, AcceptsOnlyWhatFits) {
  std::vector<u8> bank = two_sound_bank();
  GetParam().damage(bank);
  std::vector<se_sound> sounds;
  EXPECT_EQ(se_parse_bank(bank.data(), bank.size(), sounds), GetParam().accepted);
  // A refusal must hand out no partial list, even where sound 0 was good and the fault lies in
  // sound 1.
  if (!GetParam().accepted) {
    EXPECT_TRUE(sounds.empty());
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, BankParse, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The fixture bank sd_x: what the load works out for each sound.
struct sound_case {
  u32 index;
  u8 priority;
  bool paired;
  i32 volume;
  u8 loop;
  // The pitch that plays the sound at its own rate, with 4096 standing for 48000 Hz: 24000 Hz
  // gives 4096 x 24000 / 48000 = 2048, and a pitch scale of 50 halves that to 1024.
  u32 base_pitch;
};
const sound_case kSdX[] = {
    {0, 1, false, 4096, 0, 4096},  // 48000 Hz
    {1, 2, true, 3000, 0, 4096},  {2, 2, false, 3000, 0, 4096},
    {3, 3, false, 2048, 1, 4096}, {4, 5, false, 4096, 0, 2048},  // 24000 Hz
    {5, 4, false, 4096, 0, 1024},                                // 24000 Hz, pitch scale 50
};

// Must return void, because the ASSERT macros return from the function they stand in. A failed
// ASSERT here leaves this helper but not the test that called it.
void expect_sd_x(const SE_CONTAINER* bank) {
  ASSERT_NE(bank, nullptr);
  ASSERT_EQ(bank->sound_count(), 6u);
  for (const sound_case& c : kSdX) {
    const se_sound& s = bank->m_sounds[c.index];
    SCOPED_TRACE(c.index);
    EXPECT_EQ(s.priority, c.priority);
    EXPECT_EQ(s.paired, c.paired);
    EXPECT_EQ(s.volume, c.volume);
    EXPECT_EQ(s.loop, c.loop);
    EXPECT_EQ(s.base_pitch, c.base_pitch);
    // The size is the VAG header's, and the data lies inside the copy.
    EXPECT_EQ(s.size, (u32{s.header[12]} << 24) | (u32{s.header[13]} << 16) | (u32{s.header[14]} << 8) |
                          s.header[15]);
    // Both ends are checked against the bank's own buffer: the header may not start before it, and
    // the 48 header bytes plus the data may not run past it.
    EXPECT_GE(s.header, bank->m_pData.get());
    EXPECT_LE(s.header + 48 + s.size, bank->m_pData.get() + bank->m_nSize);
  }
}

// With no bank loaded the blob stays empty, which the shutdown test relies on.
std::vector<u8> saved_blob() {
  std::vector<u8> blob;
  g_se_container.save(blob);
  return blob;
}

TEST_F(SoundEffects, LoadsAFileIntoItsSlot) {
  ASSERT_TRUE(se_load_bank(k_sd_x_path, 2, 0));
  EXPECT_EQ(se_slot_key(2), k_sd_x);
  // The key lies in guest memory, 8 bytes little-endian, where the game reads it.
  const guest_addr table = is_jp_edition ? 0x08DAAE88u : 0x08DAF248u;
  // Each key takes 8 bytes, so slot 2 starts at byte 16. Little-endian order puts the low half, 0
  // for a four-character name, before the high half with the characters.
  EXPECT_EQ(guest_read32(table + 16), 0u);
  EXPECT_EQ(guest_read32(table + 20), 0x73645F78u);
  const SE_CONTAINER* bank = g_se_container.find_bank(k_sd_x);
  expect_sd_x(bank);
  EXPECT_EQ(bank->m_nSlot, 2);
  EXPECT_EQ(g_se_container.slot_count(2), 1);
  // Kept exactly as loaded.
  const std::vector<u8> file = fixture_bank("sd_x.spk");
  EXPECT_EQ(bank->m_nSize, file.size());
  EXPECT_EQ(std::memcmp(bank->m_pData.get(), file.data(), file.size()), 0);
}

// A bank file is read from where it was sized: found only in the edition's
// language folder of its directory, it is sized and read there; at the
// path itself it is taken from there first.
TEST_F(SoundEffects, ABankIsReadFromTheFileThatWasSized) {
  // The two places hold different fixture banks under one name, so the loaded bytes tell which
  // file was read.
  struct place_case {
    const char* name;
    bool at_path, in_language_folder;
    const char* want;  // the fixture bank that the loaded one must equal
  };
  const place_case cases[] = {
      {"only in the language folder", false, true, "sd_y.spk"},
      {"only at the path", true, false, "sd_x.spk"},
      {"in both", true, true, "sd_x.spk"},
  };
  const std::string folder = std::string("assets/sound/se") + language_folder(false) + "/";
  for (const place_case& c : cases) {
    SCOPED_TRACE(c.name);
    const test_files::scratch_dir data("se-bank");
    if (c.at_path) data.file("assets/sound/se/sd_q.spk", fixture_bank("sd_x.spk"));
    if (c.in_language_folder) data.file(folder + "sd_q.spk", fixture_bank("sd_y.spk"));
    set_base_dir(data.dir() + "/");
    test_output::stdout_capture printed;
    const bool loaded = se_load_bank("sound/se/sd_q.spk;1", 2, 0);
    const std::string out = printed.take();
    // The base directory is put back before the first ASSERT, since a failure there leaves the
    // test at once and would otherwise keep the later tests on the scratch directory.
    set_base_dir(k_fixture_base);
    ASSERT_TRUE(loaded) << out;
    EXPECT_EQ(out, "");
    EXPECT_EQ(se_slot_key(2), make_se_bank_key("sd_q"));
    const SE_CONTAINER* bank = g_se_container.find_bank(make_se_bank_key("sd_q"));
    ASSERT_NE(bank, nullptr);
    // From the second case on, slot 2 already holds a bank with this same key, so the comparison
    // would also fail if a reload kept the old contents.
    EXPECT_EQ(std::vector<u8>(bank->m_pData.get(), bank->m_pData.get() + bank->m_nSize),
              fixture_bank(c.want));
  }
}

TEST_F(SoundEffects, LoadsFromAPackInGuestMemory) {
  init_pack_slots();
  const guest_addr prefix = 0x08B10000u;
  // Nine bytes are the eight characters and the terminating zero. The string and the pointer to it
  // must be in guest memory before pack_read, which takes its prefix from there.
  std::memcpy(guest_ptr(prefix), "pack/eu/", 9);
  guest_write32(pack_prefix_pointer_addr(), prefix);
  pack_read(pack_stp, 5);
  const guest_addr spk = stp_subfile_addr(1);
  ASSERT_NE(spk, 0u);
  const std::vector<u8> file = fixture_bank("sd_x.spk");
  ASSERT_EQ(stp_subfile_size(1), file.size());

  // The game names a sound-bank file; the bank comes from the pack.
  installed_sound_effect_service()->SoundPlayerLoadVabFile("DATA\\SOUND\\sd_x.vab", 4, static_cast<i32>(spk));
  // The key comes from the name the game passed, with its backslash path and .vab ending dropped,
  // and so equals that of the .spk file.
  EXPECT_EQ(se_slot_key(4), k_sd_x);
  const SE_CONTAINER* bank = g_se_container.find_bank(k_sd_x);
  expect_sd_x(bank);
  EXPECT_EQ(bank->m_nSlot, 4);
  EXPECT_EQ(bank->m_nSize, file.size());
  EXPECT_EQ(std::memcmp(bank->m_pData.get(), file.data(), file.size()), 0);
  // A copy: the pack's buffer may be read over.
  std::memset(guest_ptr(spk), 0, file.size());
  // Zeroing the pack's buffer first makes this second check meaningful: a header still pointing
  // into the pack would now read a size of 0.
  expect_sd_x(bank);
}

TEST_F(SoundEffects, GuestBankOutsideThePacksTakesTheFileSize) {
  const std::vector<u8> file = fixture_bank("sd_y.spk");
  const guest_addr at = 0x08C00000u;
  std::memcpy(guest_ptr(at), file.data(), file.size());
  test_output::stdout_capture printed;
  installed_sound_effect_service()->SoundPlayerLoadVabFile("sd_y", 1, static_cast<i32>(at));
  const std::string out = printed.take();
  // The warning does not stop the load. No pack knows a size for this address, so it is taken from
  // the bank file of the same name, and the bank must still arrive whole.
  EXPECT_NE(out.find("WARNING: valid memory but no size found.\n"), std::string::npos) << out;
  ASSERT_NE(g_se_container.find_bank(k_sd_y), nullptr);
  EXPECT_EQ(g_se_container.find_bank(k_sd_y)->m_nSize, file.size());
  EXPECT_EQ(se_slot_key(1), k_sd_y);
}

// A load that fails leaves its slot empty: no key, and the bank that was
// there is gone (nothing can play from the slot).
struct failed_load_case {
  const char* name;
  // Each load aims at slot 3, which the test fills beforehand, and its result is dropped because
  // the test judges the state left behind.
  std::function<void()> load;
};

const failed_load_case kFailedLoads[] = {
    {"MissingFile", [] { se_load_bank("sound/se/sd_none.spk;1", 3, 0); }},
    {"CountPastTheTable", [] { se_load_bank("sound/se/sd_bad.spk;1", 3, 0); }},
    {"CutInsideItsData", [] { se_load_bank("sound/se/sd_cut.spk;1", 3, 0); }},
    {"PathLeavingTheAssets", [] { se_load_bank("../sound/se/sd_x.spk;1", 3, 0); }},
    {"GuestRangePastTheEndOfRam",
     [] { installed_sound_effect_service()->SoundPlayerLoadVabFile("sd_x", 3, 0x092FFF00); }},
    {"DamagedBankInGuestMemory",
     [] {
       const std::vector<u8> bad = fixture_bank("sd_bad.spk");
       std::memcpy(guest_ptr(0x08C00000u), bad.data(), bad.size());
       installed_sound_effect_service()->SoundPlayerLoadVabFile("sd_bad", 3, 0x08C00000);
     }},
    {"NameTooLongForThePath",
     [] { installed_sound_effect_service()->SoundPlayerLoadVabFile(std::string(300, 'a').c_str(), 3, 0); }},
};

// SoundEffects is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second ::testing::Test base.
class FailedLoad : public SoundEffects, public ::testing::WithParamInterface<failed_load_case> {};

TEST_P(FailedLoad, LeavesTheSlotEmpty) {
  ASSERT_TRUE(se_load_bank(k_sd_y_path, 3, 0));
  // Slot 0 is the control that must survive. Two of the failing loads also name sd_x, so they
  // would fill slot 3 if finding its key already loaded were enough to accept them.
  ASSERT_TRUE(se_load_bank(k_sd_x_path, 0, 0));
  test_output::stdout_capture printed;
  GetParam().load();
  const std::string out = printed.take();
  EXPECT_NE(out.find("WARNING: "), std::string::npos) << out;
  EXPECT_EQ(se_slot_key(3), 0u);
  EXPECT_EQ(g_se_container.slot_count(3), 0);
  EXPECT_EQ(g_se_container.find_bank(k_sd_y), nullptr);
  // Key-on from the emptied slot must return -1 and, as the next check shows, take no voice.
  EXPECT_EQ(installed_sound_effect_service()->SsUtKeyOnV(-1, 3, 0, 0, 60, 0, 127, 127), -1);
  EXPECT_EQ(g_se_voices.in_use_mask(), 0u);
  // Other slots keep theirs.
  EXPECT_EQ(se_slot_key(0), k_sd_x);
  EXPECT_EQ(g_se_container.save_count(), 1u);
}
INSTANTIATE_TEST_SUITE_P(Cases, FailedLoad, ::testing::ValuesIn(kFailedLoads),
                         [](const auto& info) { return std::string(info.param.name); });

// A name or path the guest gives goes into the line quoted up to its
// bound, then cut with its whole length said.
TEST_F(SoundEffects, ALongNameIsQuotedUpToItsBound) {
  // 4 << 20 is 4194304, the length the line must give although it quotes just the first
  // log_quote_max characters.
  const std::string name(size_t{4} << 20, 'a');
  const std::string shown = "\"" + name.substr(0, log_quote_max) + "\"... (4194304 bytes in all)";
  const struct {
    const char* what;
    std::function<void()> load;
    std::string line;
  } cases[] = {
      {"a bank's name", [&] { installed_sound_effect_service()->SoundPlayerLoadVabFile(name.c_str(), 3, 0); },
       "WARNING: SoundPlayerLoadVabFile(): name " + shown + " too long\n"},
      {"a bank's path", [&] { EXPECT_FALSE(se_load_bank(name.c_str(), 9, 0)); },
       "WARNING: sound bank " + shown + " not loaded: slot 9 does not exist (0 to 5)\n"},
  };
  for (const auto& c : cases) {
    test_output::stdout_capture printed;
    c.load();
    EXPECT_EQ(printed.take(), c.line) << c.what;
  }
}

TEST_F(SoundEffects, SlotsOutsideTheSixAreRefusedAndTheTableKept) {
  for (i32 slot : {-1, 6, 15, 16}) {
    SCOPED_TRACE(slot);
    test_output::stdout_capture printed;
    EXPECT_FALSE(se_load_bank(k_sd_x_path, slot, 0));
    EXPECT_NE(printed.take().find("WARNING: "), std::string::npos);
  }
  // Walks the table by its own entry count instead of stopping at slot 5, so that a key written by
  // one of the refused loads shows up too.
  for (i32 slot = 0; slot < SE_SLOT_TABLE_ENTRIES; ++slot) EXPECT_EQ(se_slot_key(slot), 0u);
  EXPECT_EQ(g_se_container.loaded_count(), 0);
}

TEST_F(SoundEffects, ABankAlreadyLoadedElsewhereIsNotLoadedTwice) {
  ASSERT_TRUE(se_load_bank(k_sd_x_path, 1, 0));
  ASSERT_TRUE(se_load_bank(k_sd_x_path, 5, 0));
  // The slot table and the bank list are separate: slot 5 gets the key, while the single bank
  // stays filed under slot 1. Two slots can therefore name one bank, and lookups go by key, not by
  // slot.
  EXPECT_EQ(se_slot_key(5), k_sd_x);
  EXPECT_EQ(g_se_container.loaded_count(), 1);
  EXPECT_EQ(g_se_container.find_bank(k_sd_x)->m_nSlot, 1);
  EXPECT_EQ(g_se_container.save_count(), 1u);
}

TEST_F(SoundEffects, SixtyFifthBankIsRefused) {
  const std::vector<u8> bank = looping_bank({1});
  // The keys are distinct because a key that is already loaded would not be a new bank, and the
  // slots are used in turn to spread the nodes over all of them.
  for (i32 i = 0; i < SE_BANK_NODES; ++i)
    ASSERT_NE(g_se_container.insert_bank(0x1000 + i, i % SE_BANK_SLOTS, bank.data(), bank.size()), nullptr);
  EXPECT_EQ(g_se_container.free_count(), 0);
  test_output::stdout_capture printed;
  EXPECT_EQ(g_se_container.insert_bank(0x2000, 0, bank.data(), bank.size()), nullptr);
  EXPECT_NE(printed.take().find("WARNING: "), std::string::npos);
  EXPECT_EQ(g_se_container.find_bank(0x2000), nullptr);
  EXPECT_EQ(g_se_container.save_count(), 64u);
  // A slot emptied gives its nodes back.
  g_se_container.remove_slot(0);
  // Slot 0 received banks 0, 6, 12 and so on up to 60, which makes 11 of the 64.
  EXPECT_EQ(g_se_container.free_count(), 11);
  EXPECT_NE(g_se_container.insert_bank(0x2000, 0, bank.data(), bank.size()), nullptr);
}

TEST_F(SoundEffects, ShutdownFreesEveryBankAndInitEmptiesTheTable) {
  ASSERT_TRUE(se_load_bank(k_sd_x_path, 0, 0));
  ASSERT_TRUE(se_load_bank(k_sd_y_path, 1, 0));
  // Shutdown is checked for the banks and their nodes; the slot keys are checked after se_init,
  // which has to clear them so that no slot names a freed bank.
  se_shutdown();
  EXPECT_EQ(g_se_container.loaded_count(), 0);
  EXPECT_EQ(g_se_container.free_count(), SE_BANK_NODES);
  EXPECT_TRUE(saved_blob().empty());
  se_init();
  EXPECT_EQ(se_slot_key(0), 0u);
  EXPECT_EQ(se_slot_key(1), 0u);
}

}  // namespace
