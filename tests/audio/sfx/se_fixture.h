#pragma once
// Helpers of the sound-effect tests: guest memory, the fixture data folder
// and its game tables, the sound-effect layer started for one test, banks
// made in memory by our bank maker, and a look at the synthesizer's voices.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/sas.h"
#include "audio/sfx/se_calls.h"
#include "audio/sfx/se_container.h"
#include "audio/sfx/se_program_map.h"
#include "audio/sfx/se_voice_manager.h"
#include "emu/asset_fixture.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/hle/game_tables.h"
#include "emu/services/audio_calls.h"
#include "klvr/base_dir.h"
#include "support/files.h"
#include "tools/spk-make/spk_make.h"

inline constexpr se_bank_key k_sd_x = 0x73645F7800000000ull;
inline constexpr se_bank_key k_sd_y = 0x73645F7900000000ull;
inline const char* const k_sd_x_path = "sound/se/sd_x.spk;1";
inline const char* const k_sd_y_path = "sound/se/sd_y.spk;1";

inline std::vector<u8> fixture_bank(const char* name) {
  return test_files::read_file(k_fixture_base + "assets/sound/se/" + name);
}

// A bank of looping tones (they sound until keyed off), one per priority.
inline std::vector<u8> looping_bank(std::initializer_list<u8> priorities) {
  std::vector<spk_sound> sounds;
  for (u8 p : priorities) {
    spk_sound s;
    s.vag = spk_tone_vag(500.0 + 50 * p, 56, 48000, 8000, 0);
    s.priority = p;
    s.loop = 1;
    sounds.push_back(std::move(s));
  }
  return spk_make(sounds);
}

class SoundEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fixture_file_exists(k_fixture_base, "sound/se/sd_x.spk")) GTEST_SKIP() << "no fixture data";
    is_jp_edition = 0;
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    set_base_dir(k_fixture_base);
    load_game_tables(k_fixture_base + "assets/tables/game_tables.txt");
    install_sound_effect_service();
    se_init();
  }
  void TearDown() override {
    se_shutdown();
    clear_game_tables();
    set_base_dir("");
  }

  static SasVoice& voice(i32 v) { return g_sas->voices[v]; }
  static void mix(int grains) {
    std::vector<i16> out(2 * 1024);
    for (int i = 0; i < grains; ++i) sas_mix(out.data());
  }
  // True when the voice's sample lies inside the bank's data.
  static bool plays_from(i32 v, const SE_CONTAINER* bank) {
    const u8* s = voice(v).sample;
    return bank && s >= bank->m_pData.get() && s < bank->m_pData.get() + bank->m_nSize;
  }
  static const se_sound& sound(se_bank_key key, u32 index) {
    return g_se_container.find_bank(key)->m_sounds.at(index);
  }
};
