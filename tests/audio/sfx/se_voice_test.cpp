// Sound-effect voices and the game's sound calls: notes through the
// program map, priority stealing, stereo pairs, releases, key-offs,
// reloading a bank that plays, and the snapshot blob.
#include <cstring>
#include <functional>

#include "audio/sfx/se_fixture.h"
#include "emu/hle/syscalls.h"
#include "klvr/le.h"
#include "support/stdout_capture.h"

namespace {

using klvr::load_le32;

const sound_effect_service& calls() { return *installed_sound_effect_service(); }

// SsUtKeyOnV through the program map: (program, tone) of slot 2's sd_x
// becomes a sound index; the note, the volumes and the sound's own values
// program the synthesizer voice.
struct key_on_case {
  const char* name;
  i32 voice, program, tone, note, left, right;
  i32 used_voice;  // -1: nothing plays
  u32 index;       // sound of sd_x
  u32 pitch;
  i32 left_volume, right_volume;
  bool loop;
};

const key_on_case kKeyOns[] = {
    {"OwnPitchAtNote60", -1, 0, 0, 60, 127, 127, 0, 0, 4096, 4096, 4096, false},
    {"OctaveUpAndCallVolumes", -1, 0, 0, 72, 64, 127, 0, 0, 8192, 2064, 4096, false},
    {"LoopingSoundLoops", -1, 1, 0, 60, 127, 0, 0, 3, 4096, 4096, 0, true},
    {"HalfRateOctaveDown", -1, 1, 1, 48, 127, 127, 0, 4, 1024, 4096, 4096, false},
    {"PitchScale50", -1, 1, 2, 60, 127, 127, 0, 5, 1024, 4096, 4096, false},
    {"NotesFrom84OnGiveNoMore", -1, 0, 0, 96, 127, 127, 0, 0, 0x4000, 4096, 4096, false},
    {"NamedVoice", 7, 0, 0, 60, 127, 127, 7, 0, 4096, 4096, 4096, false},
    {"VoiceInTheLow16Bits", 0x10005, 0, 0, 60, 127, 127, 5, 0, 4096, 4096, 4096, false},
    {"PairNotInTheMap", -1, 2, 0, 60, 127, 127, -1, 0, 0, 0, 0, false},
    {"ToneNotInTheMap", -1, 0, 3, 60, 127, 127, -1, 0, 0, 0, 0, false},
    {"VoiceOutsideTheManagers", 24, 0, 0, 60, 127, 127, -1, 0, 0, 0, 0, false},
    {"VoiceBelowMinusOne", -2, 0, 0, 60, 127, 127, -1, 0, 0, 0, 0, false},
};

class KeyOn : public SoundEffects, public ::testing::WithParamInterface<key_on_case> {};

TEST_P(KeyOn, ProgramsTheSynthesizer) {
  const key_on_case& c = GetParam();
  ASSERT_TRUE(se_load_bank(k_sd_x_path, 2, 0));
  EXPECT_EQ(calls().SsUtKeyOnV(c.voice, 2, c.program, c.tone, c.note, 99, c.left, c.right),
            static_cast<i16>(c.voice));
  if (c.used_voice < 0) {
    EXPECT_EQ(g_se_voices.in_use_mask(), 0u);
    for (i32 v = 0; v < SCE_SAS_VOICES_MAX; ++v) EXPECT_FALSE(voice(v).key_on) << v;
    return;
  }
  EXPECT_EQ(g_se_voices.in_use_mask(), 1u << c.used_voice);
  const se_sound& s = sound(k_sd_x, c.index);
  const SasVoice& v = voice(c.used_voice);
  EXPECT_TRUE(v.key_on);
  EXPECT_EQ(v.sample, s.header + 48);
  EXPECT_EQ(v.size, s.size);
  EXPECT_EQ(v.pitch, c.pitch);
  EXPECT_EQ(v.left_volume, c.left_volume);
  EXPECT_EQ(v.right_volume, c.right_volume);
  EXPECT_EQ(v.loop, c.loop);
  const SE_VOICE_LIST* node = g_se_voices.voice_node(c.used_voice);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->m_nIndex, c.index);
  EXPECT_EQ(g_se_container.find_bank(k_sd_x)->m_nRefCount, 1);
}
INSTANTIATE_TEST_SUITE_P(Cases, KeyOn, ::testing::ValuesIn(kKeyOns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundEffects, KeyOnFromAnEmptyOrUnmappedSlotDoesNothing) {
  ASSERT_TRUE(se_load_bank("sound/se/sd_cut.spk;1", 1, 0) == false);
  const std::vector<u8> bank = looping_bank({1});
  // A bank whose name has no program map record.
  g_se_container.insert_bank(0x7A7A000000000000ull, 4, bank.data(), bank.size());
  guest_write32((is_jp_edition ? 0x08DAAE88u : 0x08DAF248u) + 8 * 4 + 4, 0x7A7A0000u);
  for (i32 slot : {0, 1, 4, 15, 16, -1}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(calls().SsUtKeyOnV(-1, slot, 0, 0, 60, 0, 127, 127), -1);
  }
  EXPECT_EQ(g_se_voices.in_use_mask(), 0u);
}

TEST_F(SoundEffects, PairedSoundPlaysOnTwoVoices) {
  ASSERT_TRUE(se_load_bank(k_sd_x_path, 2, 0));
  // The pair (program 0, tone 1): the note and volumes are not used.
  EXPECT_EQ(calls().SsUtKeyOnV(-1, 2, 0, 1, 72, 0, 10, 10), -1);
  EXPECT_EQ(g_se_voices.in_use_mask(), 3u);
  const se_sound& l = sound(k_sd_x, 1);
  const se_sound& r = sound(k_sd_x, 2);
  EXPECT_EQ(voice(0).sample, l.header + 48);
  EXPECT_EQ(voice(0).left_volume, 3000);
  EXPECT_EQ(voice(0).right_volume, 0);
  EXPECT_EQ(voice(0).pitch, 4096u);
  EXPECT_EQ(voice(1).sample, r.header + 48);
  EXPECT_EQ(voice(1).left_volume, 0);
  EXPECT_EQ(voice(1).right_volume, 3000);
  EXPECT_EQ(g_se_container.find_bank(k_sd_x)->m_nRefCount, 2);
  // play_sound gives the second voice.
  EXPECT_EQ(g_se_voices.play_sound(k_sd_x, 1, true), 3);
  // The last sound of a table cannot start a pair.
  std::vector<spk_sound> s(1);
  s[0].vag = spk_tone_vag(440, 56, 48000, 8000);
  s[0].paired = true;
  const std::vector<u8> lone = spk_make(s);
  ASSERT_NE(g_se_container.insert_bank(0x11, 0, lone.data(), lone.size()), nullptr);
  EXPECT_EQ(g_se_voices.play_sound(0x11, 0, true), -1);
  EXPECT_EQ(g_se_voices.in_use_mask(), 0x1Fu) << "its left half still plays";
}

TEST_F(SoundEffects, PrioritySteals) {
  const std::vector<u8> bank = looping_bank({0, 4, 5});
  const se_bank_key key = 0x22;
  ASSERT_NE(g_se_container.insert_bank(key, 1, bank.data(), bank.size()), nullptr);
  EXPECT_EQ(g_se_voices.play_sound(key, 2, true), 0);
  EXPECT_EQ(g_se_voices.play_sound(key, 2, true), 1);
  for (i32 v = 2; v < SE_VOICES; ++v) ASSERT_EQ(g_se_voices.play_sound(key, 1, true), v);
  EXPECT_EQ(g_se_voices.in_use_mask(), SE_VOICE_MASK);
  mix(2);
  g_se_voices.update();
  EXPECT_EQ(g_se_voices.in_use_mask(), SE_VOICE_MASK) << "looping voices keep playing";

  // Priority 5 takes the oldest voice playing priority 4 (voice 2), then the next.
  EXPECT_EQ(g_se_voices.play_sound(key, 2, true), 2);
  EXPECT_EQ(g_se_voices.voice_node(2)->m_nIndex, 2u);
  EXPECT_TRUE(voice(2).key_on);
  EXPECT_EQ(g_se_voices.play_sound(key, 2, true), 3);
  // Nothing is lower than priority 0, nor than 4 for 4.
  EXPECT_EQ(g_se_voices.play_sound(key, 0, true), -1);
  EXPECT_EQ(g_se_voices.play_sound(key, 1, true), -1);
  EXPECT_EQ(g_se_container.find_bank(key)->m_nRefCount, SE_VOICES);
  // Only voices of this manager: the synthesizer's 24 to 31 stay silent.
  for (i32 v = SE_VOICES; v < SCE_SAS_VOICES_MAX; ++v) EXPECT_FALSE(voice(v).on);
}

TEST_F(SoundEffects, SoundThatEndsBetweenTwoUpdatesIsReleased) {
  ASSERT_TRUE(se_load_bank(k_sd_x_path, 2, 0));
  mix(1);
  g_se_voices.update();  // every voice reported ended, none in use
  // The short sound (ends with its end block) and a looping one.
  calls().SsUtKeyOnV(-1, 2, 0, 0, 60, 0, 127, 127);
  calls().SsUtKeyOnV(-1, 2, 1, 0, 60, 0, 127, 127);
  EXPECT_EQ(g_se_voices.in_use_mask(), 3u);
  mix(3);  // the short sound has ended: the synthesizer's end flags are as at the last update
  EXPECT_FALSE(voice(0).on);
  u8 status[24];
  calls().SpuGetAllKeysStatus(status);
  EXPECT_EQ(status[0], 1);
  calls().SoundPlayerMain();
  EXPECT_EQ(g_se_voices.in_use_mask(), 2u);
  calls().SpuGetAllKeysStatus(status);
  EXPECT_EQ(status[0], 0);
  EXPECT_EQ(status[1], 1);
  for (int i = 2; i < 24; ++i) EXPECT_EQ(status[i], 0) << i;
  EXPECT_EQ(g_se_container.find_bank(k_sd_x)->m_nRefCount, 1);
}

// Key-off calls: the masked voices go to release and end a few frames
// later; they stay in use until the update after that.
struct key_off_case {
  const char* name;
  std::function<void()> call;
  u32 keyed_off;  // of voices 0 to 3
};

const key_off_case kKeyOffs[] = {
    {"SpuSetKeyOff", [] { calls().SpuSetKey(0, 0x5); }, 0x5},
    {"SpuSetKeyOnDoesNothing", [] { calls().SpuSetKey(1, 0x5); }, 0},
    {"SpuSetKeyEmptyMask", [] { calls().SpuSetKey(0, 0); }, 0},
    {"VoiceAttrMask",
     [] {
       u8 attr[8] = {};
       klvr::store_le32(attr, 0xA);
       calls().SpuSetVoiceAttr(attr, sizeof attr);
     },
     0xA},
    {"VoiceAttrZeroMaskStopsAll",
     [] {
       u8 attr[4] = {};
       calls().SpuSetVoiceAttr(attr, sizeof attr);
     },
     0xF},
    {"AllStop", [] { calls().SoundPlayerAllStopSE(); }, 0xF},
};

class KeyOff : public SoundEffects, public ::testing::WithParamInterface<key_off_case> {};

TEST_P(KeyOff, ReleasesTheMaskedVoices) {
  ASSERT_TRUE(se_load_bank(k_sd_x_path, 2, 0));
  for (int i = 0; i < 4; ++i) calls().SsUtKeyOnV(-1, 2, 1, 0, 60, 0, 127, 127);  // looping
  mix(1);
  GetParam().call();
  for (i32 v = 0; v < 4; ++v) EXPECT_EQ(voice(v).key_on, !(GetParam().keyed_off & (1u << v))) << v;
  mix(1);
  calls().SoundPlayerMain();
  EXPECT_EQ(g_se_voices.in_use_mask(), 0xFu & ~GetParam().keyed_off);
}
INSTANTIATE_TEST_SUITE_P(Cases, KeyOff, ::testing::ValuesIn(kKeyOffs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundEffects, SetVoiceVolumeScalesTo4096) {
  EXPECT_EQ(calls().SsUtSetVVol(3, 64, 127), 0);
  EXPECT_EQ(voice(3).left_volume, 2064);
  EXPECT_EQ(voice(3).right_volume, 4096);
  calls().SsUtSetVVol(3, 0, -127);
  EXPECT_EQ(voice(3).left_volume, 0);
  EXPECT_EQ(voice(3).right_volume, -4096);
  calls().SsUtSetVVol(3, 200, 0);  // beyond 4096: the synthesizer keeps the old
  EXPECT_EQ(voice(3).left_volume, 0);
  calls().SsUtSetVVol(24, 64, 64);  // not one of the 24
  EXPECT_EQ(voice(24).left_volume, 4096);
}

// The dispatcher's view: arguments from the registers, the result rules.
TEST_F(SoundEffects, SystemCallsThroughTheDispatcher) {
  ASSERT_TRUE(se_load_bank(k_sd_x_path, 2, 0));
  const u32 regs[8] = {0x0001FFFFu, 2, 0, 0, 60, 0, 127, 127};
  const mips_reg_index order[8] = {MIPS_A0, MIPS_A1, MIPS_A2, MIPS_A3, MIPS_T0, MIPS_T1, MIPS_T2, MIPS_T3};
  for (int i = 0; i < 8; ++i) mips_set_reg(order[i], regs[i]);
  mips_set_reg(MIPS_V0, 0x1234);
  syscall_dispatch(186);
  EXPECT_EQ(mips_get_reg(MIPS_V0), 0xFFFFFFFFu) << "the voice argument, sign-extended from 16 bits";
  EXPECT_EQ(g_se_voices.in_use_mask(), 1u);
  const guest_addr out = 0x08C10000u;
  std::memset(guest_ptr(out), 0xEE, 32);
  mips_set_reg(MIPS_A0, out);
  mips_set_reg(MIPS_V0, 0x1234);
  syscall_dispatch(185);
  EXPECT_EQ(mips_get_reg(MIPS_V0), 0x1234u);
  EXPECT_EQ(guest_read8(out), 1);
  for (u32 i = 1; i < 24; ++i) EXPECT_EQ(guest_read8(out + i), 0) << i;
  EXPECT_EQ(guest_read8(out + 24), 0xEE);
  // A path that lies in guest memory.
  std::memcpy(guest_ptr(out), k_sd_y_path, std::strlen(k_sd_y_path) + 1);
  mips_set_reg(MIPS_A0, out);
  mips_set_reg(MIPS_A1, 3);
  syscall_dispatch(183);
  EXPECT_EQ(se_slot_key(3), k_sd_y);
}

// Loading a bank again while a voice plays it: a fresh copy takes the
// slot, its key and its save record; the old copy is freed when the voice
// ends, and takes nothing of the new one with it.
TEST_F(SoundEffects, ReloadWhilePlayingKeepsTheNewCopy) {
  ASSERT_TRUE(se_load_bank(k_sd_x_path, 2, 0));
  calls().SsUtKeyOnV(-1, 2, 1, 0, 60, 0, 127, 127);  // looping, voice 0
  const SE_CONTAINER* old_bank = g_se_container.find_bank(k_sd_x);
  ASSERT_TRUE(plays_from(0, old_bank));
  ASSERT_TRUE(se_load_bank(k_sd_x_path, 2, 0));
  const SE_CONTAINER* new_bank = g_se_container.find_bank(k_sd_x);
  ASSERT_NE(new_bank, old_bank);
  EXPECT_EQ(se_slot_key(2), k_sd_x);
  EXPECT_EQ(g_se_container.loaded_count(), 2);
  EXPECT_EQ(g_se_container.slot_count(2), 1);
  EXPECT_EQ(g_se_container.save_count(), 1u);
  EXPECT_TRUE(old_bank->m_bLoaded);
  EXPECT_EQ(old_bank->m_nRefCount, 1);
  mix(4);  // the voice reads the old copy (the sanitizer build would see a freed one)
  EXPECT_TRUE(plays_from(0, old_bank));
  // A new note plays the new copy.
  calls().SsUtKeyOnV(-1, 2, 0, 0, 60, 0, 127, 127);
  EXPECT_TRUE(plays_from(1, new_bank));

  calls().SpuSetKey(0, 1);
  mix(1);
  calls().SoundPlayerMain();
  EXPECT_EQ(g_se_voices.in_use_mask() & 1u, 0u);
  EXPECT_FALSE(old_bank->m_bLoaded) << "freed with its last voice";
  EXPECT_EQ(g_se_container.loaded_count(), 1);
  EXPECT_EQ(g_se_container.find_bank(k_sd_x), new_bank);
  EXPECT_EQ(g_se_container.save_count(), 1u);
  std::vector<u8> blob;
  g_se_container.save(blob);
  const std::vector<u8> file = fixture_bank("sd_x.spk");
  ASSERT_EQ(blob.size(), 32 + file.size());
  EXPECT_EQ(load_le32(blob.data() + 8), 2u);
}

// A voice taken over from a copy that has left its slot: the old copy goes
// with it, the new sound plays.
TEST_F(SoundEffects, TakingOverTheLastVoiceOfAnOldCopyFreesIt) {
  ASSERT_TRUE(se_load_bank(k_sd_x_path, 2, 0));
  calls().SsUtKeyOnV(4, 2, 1, 0, 60, 0, 127, 127);
  const SE_CONTAINER* old_bank = g_se_container.find_bank(k_sd_x);
  ASSERT_TRUE(se_load_bank(k_sd_x_path, 2, 0));
  calls().SsUtKeyOnV(4, 2, 0, 0, 60, 0, 127, 127);
  EXPECT_FALSE(old_bank->m_bLoaded);
  EXPECT_TRUE(plays_from(4, g_se_container.find_bank(k_sd_x)));
  EXPECT_EQ(g_se_container.find_bank(k_sd_x)->m_nRefCount, 1);
  mix(2);
}

std::vector<u8> blob_of_two() {
  std::vector<u8> blob;
  g_se_container.save(blob);
  return blob;
}

TEST_F(SoundEffects, SnapshotBlobRoundTripsByteEqual) {
  std::vector<u8> blob;
  g_se_container.save(blob);
  EXPECT_TRUE(blob.empty());
  ASSERT_TRUE(se_load_bank(k_sd_x_path, 0, 0));
  ASSERT_TRUE(se_load_bank(k_sd_y_path, 3, 0));
  blob = blob_of_two();
  const std::vector<u8> x = fixture_bank("sd_x.spk"), y = fixture_bank("sd_y.spk");
  ASSERT_EQ(blob.size(), 64 + x.size() + y.size());
  // Record: key, slot, zero, size, reserved; then the data as loaded.
  EXPECT_EQ(load_le32(blob.data() + 0), 0u);
  EXPECT_EQ(load_le32(blob.data() + 4), 0x73645F78u);
  EXPECT_EQ(load_le32(blob.data() + 8), 0u);
  EXPECT_EQ(load_le32(blob.data() + 12), 0u);
  EXPECT_EQ(load_le32(blob.data() + 16), x.size());
  EXPECT_EQ(load_le32(blob.data() + 20), 0u);
  EXPECT_EQ(std::memcmp(blob.data() + 32, x.data(), x.size()), 0);
  const u8* r2 = blob.data() + 32 + x.size();
  EXPECT_EQ(load_le32(r2 + 4), 0x73645F79u);
  EXPECT_EQ(load_le32(r2 + 8), 3u);
  EXPECT_EQ(std::memcmp(r2 + 32, y.data(), y.size()), 0);

  se_shutdown();
  se_init();
  // A bank of the same key already loaded is replaced.
  ASSERT_TRUE(se_load_bank(k_sd_x_path, 5, 0));
  EXPECT_TRUE(g_se_container.restore(blob));
  EXPECT_EQ(g_se_container.loaded_count(), 2);
  EXPECT_EQ(g_se_container.find_bank(k_sd_x)->m_nSlot, 0);
  EXPECT_EQ(g_se_container.slot_count(5), 0);
  EXPECT_EQ(g_se_container.find_bank(k_sd_y)->m_nSlot, 3);
  EXPECT_EQ(blob_of_two(), blob);
  // The restored banks play (the slot table comes back with guest memory).
  guest_write32((is_jp_edition ? 0x08DAAE88u : 0x08DAF248u) + 4, 0x73645F78u);
  calls().SsUtKeyOnV(-1, 0, 0, 0, 60, 0, 127, 127);
  EXPECT_TRUE(plays_from(0, g_se_container.find_bank(k_sd_x)));
}

TEST_F(SoundEffects, RestoreReplacingAPlayingBankKeepsItUntilItsVoiceEnds) {
  ASSERT_TRUE(se_load_bank(k_sd_x_path, 2, 0));
  const std::vector<u8> blob = blob_of_two();
  calls().SsUtKeyOnV(-1, 2, 1, 0, 60, 0, 127, 127);  // looping
  const SE_CONTAINER* old_bank = g_se_container.find_bank(k_sd_x);
  EXPECT_TRUE(g_se_container.restore(blob));
  EXPECT_NE(g_se_container.find_bank(k_sd_x), old_bank);
  EXPECT_TRUE(old_bank->m_bLoaded);
  mix(2);
  EXPECT_TRUE(plays_from(0, old_bank));
  calls().SoundPlayerAllStopSE();
  mix(1);
  calls().SoundPlayerMain();
  EXPECT_FALSE(old_bank->m_bLoaded);
  EXPECT_EQ(blob_of_two(), blob);
}

// Damaged blobs: what fits before the damage is loaded, the rest refused.
struct blob_case {
  const char* name;
  std::function<void(std::vector<u8>&, size_t second)> damage;
  bool x_loaded, y_loaded;
};

const blob_case kBlobs[] = {
    {"Whole", [](std::vector<u8>&, size_t) {}, true, true},
    {"CutInsideTheSecondHeader", [](std::vector<u8>& b, size_t s) { b.resize(s + 20); }, true, false},
    {"CutInsideTheSecondBank", [](std::vector<u8>& b, size_t) { b.resize(b.size() - 1); }, true, false},
    {"SizeNear2To64", [](std::vector<u8>& b, size_t) { klvr::store_le32(b.data() + 20, 0x80000000u); }, false,
     false},
    {"SlotOutsideTheSix", [](std::vector<u8>& b, size_t) { klvr::store_le32(b.data() + 8, 6); }, false, true},
    {"NegativeSlot", [](std::vector<u8>& b, size_t s) { klvr::store_le32(b.data() + s + 8, 0xFFFFFFFFu); },
     true, false},
    {"BankCountPastItsSize", [](std::vector<u8>& b, size_t) { klvr::store_le32(b.data() + 32 + 8, 999); },
     false, true},
};

class DamagedBlob : public SoundEffects, public ::testing::WithParamInterface<blob_case> {};

TEST_P(DamagedBlob, LoadsOnlyWholeRecords) {
  ASSERT_TRUE(se_load_bank(k_sd_x_path, 0, 0));
  ASSERT_TRUE(se_load_bank(k_sd_y_path, 3, 0));
  std::vector<u8> blob = blob_of_two();
  const size_t second = 32 + fixture_bank("sd_x.spk").size();
  GetParam().damage(blob, second);
  se_shutdown();
  se_init();
  test_output::stdout_capture printed;
  const bool all = g_se_container.restore(blob);
  const std::string out = printed.take();
  const bool whole = GetParam().x_loaded && GetParam().y_loaded;
  EXPECT_EQ(all, whole);
  EXPECT_EQ(out.find("WARNING: ") != std::string::npos, !whole) << out;
  EXPECT_EQ(g_se_container.find_bank(k_sd_x) != nullptr, GetParam().x_loaded);
  EXPECT_EQ(g_se_container.find_bank(k_sd_y) != nullptr, GetParam().y_loaded);
}
INSTANTIATE_TEST_SUITE_P(Cases, DamagedBlob, ::testing::ValuesIn(kBlobs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundEffects, ProgramMapRowsAreCheckedAndSorted) {
  // The fixture's two rows, and damaged ones of a table text of our own.
  ASSERT_NE(se_program_find(k_sd_x), nullptr);
  clear_game_tables();
  parse_game_tables(
      "se_program_map 0 0x73645F7A 0 0x0102 0x0000\n"
      "se_program_map 1 0x73645F61 0 0x0001\n"
      "se_program_map 2 0 0 0x0001\n"
      "se_program_map 3 0x73645F62 0 0x10000\n"
      "se_program_map 4 0x73645F63 0 0xFF00\n"
      "se_program_map 5 0x73645F61 0 0x0002\n"
      "se_program_map 6 0x73645F64 0\n",
      "test");
  test_output::stdout_capture printed;
  se_program_map_build();
  const std::string out = printed.take();
  for (const char* line : {"test:3:", "test:4:", "test:5:", "test:6:"})
    EXPECT_NE(out.find(std::string("WARNING: ") + line), std::string::npos) << line << "\n" << out;
  ASSERT_EQ(se_program_map.size(), 3u);
  EXPECT_EQ(se_program_map[0].key, 0x73645F6100000000ull);
  EXPECT_EQ(se_program_map[1].key, 0x73645F6400000000ull);
  EXPECT_EQ(se_program_map[2].key, 0x73645F7A00000000ull);
  const se_program_record* z = se_program_find(0x73645F7A00000000ull);
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(se_program_index(*z, 1, 2), 0);
  EXPECT_EQ(se_program_index(*z, 0, 0), 1);
  EXPECT_EQ(se_program_index(*z, 0, 1), -1);
  EXPECT_EQ(se_program_index(*se_program_find(0x73645F6400000000ull), 0, 0), -1) << "empty list";
  EXPECT_EQ(se_program_find(k_sd_x), nullptr);
}

}  // namespace
