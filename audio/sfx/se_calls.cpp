// The sound-effect calls, the bank loader and the slot table; the
// snapshot's bank blob.
#include "audio/sfx/se_calls.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio/audio_sources.h"
#include "audio/sfx/se_program_map.h"
#include "audio/sfx/se_voice_manager.h"
#include "audio/sound_bank_blob.h"
#include "emu/game/game_addresses.h"
#include "emu/hle/files.h"
#include "emu/hle/packs.h"
#include "emu/services/audio_calls.h"
#include "klvr/log.h"

namespace {

// The game's sound folder, the one the boot block hands the guest.
constexpr const char* k_sound_prefix = "sound/";
constexpr size_t k_vab_path_bytes = 256;

// Each entry is 8 bytes with the low word of the key first, so slot 3 lies 24 bytes into the
// table.
guest_addr slot_entry(i32 slot) { return game_addr(game::se_bank_slot_table) + 8 * static_cast<u32>(slot); }

void set_slot_key(i32 slot, se_bank_key key) {
  if (slot < 0 || slot >= SE_SLOT_TABLE_ENTRIES) return;
  guest_write32(slot_entry(slot), static_cast<u32>(key));
  guest_write32(slot_entry(slot) + 4, static_cast<u32>(key >> 32));
}

// A failed load leaves the slot empty: neither a key that names no bank
// nor a bank that the key no longer names.
bool fail_load(i32 slot) {
  set_slot_key(slot, 0);
  g_se_container.remove_slot(slot);
  return false;
}

// Volumes 0-127 of the calls, 127 = 4096.
i32 call_volume(i32 v) { return static_cast<i16>(v) * 4096 / 127; }

// The size the data packs record for a sound sub-file at this address; 0
// when none lies there.
u32 pack_sound_size(guest_addr address) {
  static constexpr u32 k_subfile[4] = {1, 1, 3, 1};  // stp, plp, plp, tp
  // Only the exact start address of the one sub-file listed for pack k matches; an address inside
  // it gives 0.
  for (u32 k = 0; k < 4; ++k)
    if (sound_bank_packs[k].addr(k_subfile[k]) == address) return sound_bank_packs[k].size(k_subfile[k]);
  return 0;
}

}  // namespace

se_bank_key se_slot_key(i32 slot) {
  if (slot < 0 || slot >= SE_SLOT_TABLE_ENTRIES) return 0;
  return guest_read32(slot_entry(slot)) | (static_cast<u64>(guest_read32(slot_entry(slot) + 4)) << 32);
}

bool se_load_bank(const char* path, i32 slot, guest_addr address) {
  if (slot < 0 || slot >= SE_BANK_SLOTS) {
    // Slots 6 to 15 have a table entry but no bank list, so they are turned away here without
    // fail_load, and their key stays as it was.
    log_warning_once("sound bank %s not loaded: slot %d does not exist (0 to %d)", log_quoted(path).c_str(), slot,
                     SE_BANK_SLOTS - 1);
    return false;
  }
  i64 size = 0;
  std::string file;  // the file that was sized: the one read when no address is given
  if (address != 0) size = pack_sound_size(address);
  // An address that no pack lists falls back to the size of the file of that name, while the bytes
  // still come from guest memory.
  if (size == 0) {
    size = asset_file_size(path, file);
    if (address != 0) log_warning_once("valid memory but no size found.");
  }
  if (size < 1 || static_cast<u64>(size) > SPK_MAX_BYTES) {
    log_warning_once("sound bank %s not loaded: no size", log_quoted(path).c_str());
    return fail_load(slot);
  }
  const u32 bytes = static_cast<u32>(size);
  std::vector<u8> block;
  const u8* data = nullptr;
  if (address != 0) {
    data = guest_span(address, bytes);
    if (!data) {
      log_warning_once("sound bank %s not loaded: %u bytes at %08X leave guest memory", log_quoted(path).c_str(),
                       bytes, address);
      return fail_load(slot);
    }
  } else {
    block.resize(bytes);
    if (read_found_file(file, block.data(), 0, bytes) != bytes) {
      log_warning_once("sound bank %s not loaded: it cannot be read", log_quoted(path).c_str());
      return fail_load(slot);
    }
    data = block.data();
  }
  const se_bank_key key = make_se_bank_key(path);
  // The old bank has to leave before add_bank runs: add_bank hands back a loaded bank of the same
  // key without looking at the data, so reloading one name into its slot would otherwise keep the
  // old bytes.
  set_slot_key(slot, 0);
  g_se_container.remove_slot(slot);
  set_slot_key(slot, key);
  // The container copies the bytes, so block may go out of scope and the guest may reuse its
  // memory afterwards.
  if (!g_se_container.add_bank(key, slot, data, bytes)) {
    log_warning_once("sound bank %s not loaded", log_quoted(path).c_str());
    return fail_load(slot);
  }
  return true;
}

void se_init() {
  for (i32 s = 0; s < SE_SLOT_TABLE_ENTRIES; ++s) set_slot_key(s, 0);
  // The voices drop their bank pointers before the container is reset, since reset frees bank data
  // without regard to who plays it.
  g_se_voices.init();
  g_se_container.reset();
  se_program_map_build();
}

void se_shutdown() {
  // The synthesizer stops first because it plays straight from the banks' own memory, which clear
  // then frees.
  g_se_voices.shutdown();
  g_se_container.clear();
}

void sound_banks_save(std::vector<u8>& blob) { g_se_container.save(blob); }
void sound_banks_restore(const std::vector<u8>& blob) { g_se_container.restore(blob); }

namespace se_call {

void SoundPlayerMain() { g_se_voices.update(); }

void SoundPlayerLoadSpkFile(const char* name, i32 slot) { se_load_bank(name, slot, 0); }

// Keeps the file name up to its first dot and loads the bank of that name: "DATA/HIT.VB" becomes
// "sound/SE/HIT.spk;1".
void SoundPlayerLoadVabFile(const char* name, i32 slot, i32 address) {
  const char* base = name;
  for (const char* p = name; *p; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  const size_t base_len = std::strcspn(base, ".");
  char path[k_vab_path_bytes];
  const int n =
      std::snprintf(path, sizeof path, "%sSE/%.*s.spk;1", k_sound_prefix, static_cast<int>(base_len), base);
  // snprintf returns the length it wanted to write, so 256 or more means the path was cut short.
  if (n < 0 || static_cast<size_t>(n) >= sizeof path) {
    log_warning_once("SoundPlayerLoadVabFile(): name %s too long", log_quoted(name).c_str());
    if (slot >= 0 && slot < SE_BANK_SLOTS) fail_load(slot);
    return;
  }
  se_load_bank(path, slot, static_cast<guest_addr>(address));
}

void SpuGetAllKeysStatus(u8* status) {
  const u32 mask = g_se_voices.in_use_mask();
  for (i32 i = 0; i < SE_VOICES; ++i) status[i] = static_cast<u8>((mask >> i) & 1);
}

// Turns slot, program and tone into a key and a sound index, then leaves the playing to play_note.
// The voice argument comes back in every case, so the result tells neither of a failure nor, for
// -1, which voice was picked.
i32 SsUtKeyOnV(i32 voice_arg, i32 slot, i32 program, i32 tone, i32 note, i32, i32 left, i32 right) {
  // Only the low 16 bits count, so 0xFFFF also means -1, which lets play_note pick the voice.
  const i32 voice = static_cast<i16>(voice_arg);
  if (voice < -1 || voice >= SE_VOICES || slot < 0 || slot >= SE_SLOT_TABLE_ENTRIES) return voice;
  const se_bank_key key = se_slot_key(slot);
  const se_program_record* record = se_program_find(key);
  if (!record) return voice;
  const i32 index = se_program_index(*record, program, tone);
  if (index < 0) return voice;
  g_se_voices.play_note(key, static_cast<u32>(index), note, true, voice, call_volume(left),
                        call_volume(right));
  return voice;
}

i32 SsUtSetVVol(i32 voice, i32 left, i32 right) {
  g_se_voices.set_volume(voice, call_volume(left), call_volume(right));
  return 0;
}

// Only key-off acts here; a call with on other than 0 does nothing.
void SpuSetKey(i32 on, u32 voice_mask) {
  if (on == 0 && voice_mask != 0) g_se_voices.key_off_mask(voice_mask);
}

// The first word of attr is the voice mask, which needs 4 readable bytes; a mask of 0 stands for
// every voice.
void SpuSetVoiceAttr(const u8* attr, u32 room) {
  if (room < 4) return;
  const u32 mask = klvr::load_le32(attr);
  if (mask != 0)
    g_se_voices.key_off_mask(mask);
  else
    g_se_voices.stop_all();
}

void SoundPlayerAllStopSE() { g_se_voices.stop_all(); }

namespace {
constexpr sound_effect_service k_sound_effects = {KLVR_SOUND_EFFECT_CALLS(KLVR_CALL_ENTRY)};
static_assert(every_field_set(k_sound_effects));
}  // namespace

}  // namespace se_call

void install_sound_effect_service() { set_sound_effect_service(&se_call::k_sound_effects); }
