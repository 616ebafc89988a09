#include "shell/saves/snapshot.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "audio/sound_bank_blob.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/game/game_modules.h"
#include "emu/game/game_rules.h"
#include "emu/gpu/gpu.h"
#include "emu/hle/hooks.h"
#include "emu/hle/overlay.h"
#include "emu/services/audio_calls.h"
#include "klvr/log.h"
#include "klvr/safe_read.h"
#include "klvr/safe_write.h"
#include "klvr/string_format.h"
#include "shell/language_setting.h"
#include "shell/paths.h"
#include "shell/player.h"
#include "shell/saves/saves.h"
#include "shell/saves/stale_files.h"

namespace {

using klvr::load_le16;
using klvr::load_le32;
using klvr::store_le32;

// The file as this program writes it, kept whole in memory so that a
// write is one call of the safe-write helper: the header, then each block
// head followed by its data.
constexpr u32 k_scratch_head = snapshot_header_size;
constexpr u32 k_scratch_data = k_scratch_head + snapshot_block_head_size;
constexpr u32 k_ram_head = k_scratch_data + guest_scratchpad_size;
constexpr u32 k_ram_data = k_ram_head + snapshot_block_head_size;
constexpr u32 k_blob_head = k_ram_data + guest_ram_size;
constexpr u32 k_blob_data = k_blob_head + snapshot_block_head_size;
// A larger file is not one of ours: refused before anything is read.
constexpr u64 k_max_file_size = u64{k_blob_data} + 0x4000000u;

// The unit's state, kept over the whole run: nothing resets it whole.
struct snapshot_state {
  // The file's bytes (file() gives them their size at first use).
  std::vector<u8> file;
  snapshot_bgm current_bgm[2] = {};
  // The file that was there at the last boot but could not be read, or
  // that a write or removal found it may not touch (a link, a read-only
  // file): no write (and no removal) may replace it.
  user_file_hold hold{"snapshot"};
  // True while the file holds the snapshot in memory: read from it, or
  // written to it since the last take.
  bool in_file = false;
  // A damaged file that could not be moved aside: nothing may replace it
  // in this run, and the later boots that find it so again say nothing
  // more.
  std::string damaged_held;
  // While a card save's load runs, the snapshot is forgotten but its file
  // is left alone: neither read by the load's boot nor written or removed.
  bool discard_pending = false;
  // A file that should be gone (its snapshot was forgotten) but could not
  // be removed: the later boots of this run do not read it, so that it is
  // not offered to continue again, until a write replaces it or a removal
  // works.
  std::string unremoved;
};
snapshot_state g_snap;

u8* file() {
  if (g_snap.file.empty()) g_snap.file.assign(k_blob_data, 0);
  return g_snap.file.data();
}
u8* header() { return file(); }
u8* scratch_copy() { return file() + k_scratch_data; }
u8* ram_copy() { return file() + k_ram_data; }

u32 header_word(u32 offset) { return load_le32(header() + offset); }
void set_header_word(u32 offset, u32 v) { store_le32(header() + offset, v); }

void put_block_head(u32 at, guest_addr address, u32 length) {
  store_le32(file() + at, snapshot_block_tag);
  store_le32(file() + at + 4, address);
  store_le32(file() + at + 8, length);
}

void set_blob(const u8* data, size_t n) {
  file();
  g_snap.file.resize(k_blob_data + n);
  if (n > 0) std::memcpy(g_snap.file.data() + k_blob_data, data, n);
}

// The offsets of the game's sound-state words S1 to S6 from game::sound_state.
constexpr u32 k_sound_state_offsets[6] = {0x10, 0x08, 0x00, 0x28, 0x20, 0x18};

void bgm_to_bytes(const snapshot_bgm& b, u8* out) {
  std::memset(out, 0, snapshot_bgm_size);
  std::memcpy(out, b.name, snapshot_bgm_name_size);
  out[snapshot_bgm_name_size] = b.loop;
  store_le32(out + 68, b.address);
  store_le32(out + 72, b.size);
}
// The name is made to end within its 64 bytes.
snapshot_bgm bgm_from_bytes(const u8* in) {
  snapshot_bgm b{};
  std::memcpy(b.name, in, snapshot_bgm_name_size);
  b.name[snapshot_bgm_name_size - 1] = 0;
  b.loop = in[snapshot_bgm_name_size];
  b.address = load_le32(in + 68);
  b.size = load_le32(in + 72);
  return b;
}

void slot_info_to_bytes(const overlay_slot_info& i, u8* out) {
  const u32 w[8] = {i.text_start, i.text_size, i.data_start, i.data_size,
                    i.bss_start,  i.bss_size,  i.source,     i.source_length};
  for (u32 k = 0; k < 8; ++k) store_le32(out + 4 * k, w[k]);
}
overlay_slot_info slot_info_from_bytes(const u8* in) {
  overlay_slot_info i{};
  i.text_start = load_le32(in + 0);
  i.text_size = load_le32(in + 4);
  i.data_start = load_le32(in + 8);
  i.data_size = load_le32(in + 12);
  i.bss_start = load_le32(in + 16);
  i.bss_size = load_le32(in + 20);
  i.source = load_le32(in + 24);
  i.source_length = load_le32(in + 28);
  return i;
}

void clear_slot_records() {
  for (u32 k = 0; k < overlay_slot_count; ++k) {
    u8* r = header() + snapshot_field::slots + snapshot_field::slot_record_size * k;
    store_le32(r, static_cast<u32>(-1));
    std::memset(r + 4, 0, sizeof(overlay_slot_info));
  }
}

void make_invalid() {
  set_header_word(snapshot_field::magic, 0);
  set_header_word(snapshot_field::version, 0);
  set_header_word(snapshot_field::language, static_cast<u32>(get_language()));
}

// One block of a file being read: where its data is and where it goes.
enum class block_dest { scratch, ram, blob };
struct file_block {
  block_dest dest;
  u32 address;
  u64 offset;
  u32 length;
};

// True when the ranges cover [begin, end) without a gap.
bool covers(std::vector<std::pair<u64, u64>> ranges, u64 begin, u64 end) {
  std::sort(ranges.begin(), ranges.end());
  u64 reached = begin;
  for (const auto& [b, e] : ranges) {
    if (b > reached) break;
    reached = std::max(reached, e);
  }
  return reached >= end;
}

// The blocks of a whole file image, or false (and what is wrong) when the
// file is not a complete snapshot: every length within the file, nothing
// left over, and the scratchpad and the RAM each read whole. A block that
// lies wholly inside the scratchpad or the RAM goes there; every other
// block (this program writes the sound blob at address 0) is the sound
// blob, the last one read replacing any before it: the sound-bank loader
// checks it.
bool parse_blocks(const std::vector<u8>& f, std::vector<file_block>& out, std::string& why) {
  u64 remaining = f.size() - snapshot_header_size;
  u64 pos = snapshot_header_size;
  std::vector<std::pair<u64, u64>> scratch, ram;
  char text[160];
  while (remaining >= snapshot_block_head_size) {
    const u8* h = f.data() + pos;
    if (load_le32(h) != snapshot_block_tag) {
      std::snprintf(text, sizeof text, "no block begins at byte %llu", static_cast<unsigned long long>(pos));
      why = text;
      return false;
    }
    const u32 address = load_le32(h + 4);
    const u32 length = load_le32(h + 8);
    pos += snapshot_block_head_size;
    remaining -= snapshot_block_head_size;
    if (length > remaining) {
      std::snprintf(text, sizeof text, "the block at byte %llu needs %u bytes, %llu are left",
                    static_cast<unsigned long long>(pos - snapshot_block_head_size), length,
                    static_cast<unsigned long long>(remaining));
      why = text;
      return false;
    }
    const u64 end = u64{address} + length;
    file_block b{block_dest::blob, address, pos, length};
    if (address >= guest_scratchpad_start && end <= guest_scratchpad_end) {
      b.dest = block_dest::scratch;
      scratch.emplace_back(address, end);
    } else if (address >= guest_ram_start && end <= guest_ram_end) {
      b.dest = block_dest::ram;
      ram.emplace_back(address, end);
    }
    out.push_back(b);
    pos += length;
    remaining -= length;
  }
  if (remaining != 0) {
    std::snprintf(text, sizeof text, "its last %llu bytes are no whole block",
                  static_cast<unsigned long long>(remaining));
    why = text;
    return false;
  }
  if (!covers(scratch, guest_scratchpad_start, guest_scratchpad_end)) {
    why = "its blocks do not hold the whole scratchpad";
    return false;
  }
  if (!covers(ram, guest_ram_start, guest_ram_end)) {
    why = "its blocks do not hold the whole RAM";
    return false;
  }
  return true;
}

// What the boot reader made of the file.
enum class file_verdict {
  none,            // no file, or one that cannot be read (held)
  valid,           // taken over whole
  damaged,         // not a whole snapshot: `why` says what is wrong
  other_language,  // a whole snapshot of another language
};

// A header and its blocks that have been checked, taken over whole.
file_verdict load_file(const std::string& path, std::string& why, i32& language) {
  user_file file = g_snap.hold.read(path, k_max_file_size, "there is nothing to continue");
  if (file.state != user_file_state::read) return file_verdict::none;
  // A file this run could not write or remove (read-only) is not what the
  // snapshot in memory was: not continued.
  if (g_snap.hold.holds(path)) return file_verdict::none;
  const std::vector<u8>& f = file.bytes;
  char text[160];
  if (file.size < snapshot_header_size || file.size > k_max_file_size || f.size() != file.size) {
    std::snprintf(text, sizeof text, "it has %llu bytes, %s", static_cast<unsigned long long>(file.size),
                  file.size < snapshot_header_size ? "fewer than its 424-byte header"
                                                   : "more than a snapshot can have");
    why = text;
    return file_verdict::damaged;
  }
  if (load_le32(f.data() + snapshot_field::magic) != snapshot_magic) {
    why = "it does not begin as a snapshot does";
    return file_verdict::damaged;
  }
  const u32 version = load_le32(f.data() + snapshot_field::version);
  if (version != snapshot_version) {
    std::snprintf(text, sizeof text, "its version is %08X, not %08X", version, snapshot_version);
    why = text;
    return file_verdict::damaged;
  }
  // Whole before anything else: a damaged file of another language is
  // kept aside as any damaged one, not dropped at the next write.
  std::vector<file_block> blocks;
  if (!parse_blocks(f, blocks, why)) return file_verdict::damaged;
  language = static_cast<i32>(load_le32(f.data() + snapshot_field::language));
  if (language != get_language()) return file_verdict::other_language;

  std::memcpy(header(), f.data(), snapshot_header_size);
  for (const file_block& b : blocks) {
    const u8* src = f.data() + b.offset;
    switch (b.dest) {
      case block_dest::scratch:
        std::memcpy(scratch_copy() + (b.address - guest_scratchpad_start), src, b.length);
        break;
      case block_dest::ram: std::memcpy(ram_copy() + (b.address - guest_ram_start), src, b.length); break;
      case block_dest::blob: set_blob(src, b.length); break;
    }
  }
  for (i32 c = 0; c < 2; ++c)
    g_snap.current_bgm[c] = bgm_from_bytes(header() + snapshot_field::bgm + snapshot_bgm_size * c);
  return file_verdict::valid;
}

// Moves the file to its first free damaged name; that name, or empty with
// the reason.
std::string move_aside(const std::string& path, std::string& reason) {
  const std::string aside = free_damaged_name(path);
  if (aside.empty()) {
    reason = "no free name to keep it under";
    return {};
  }
  return safe_move_aside(path, aside, &reason) ? aside : std::string();
}

// Removes the file of a snapshot that is no longer held; true when no file
// is left. What a write may not replace (a link, a folder, a read-only
// file) stays and is held, said in the hold's one line, as is a file held
// already. A removal that fails is reported once.
bool remove_file(const std::string& path) {
  std::string reason;
  bool held = false;
  if (g_snap.hold.remove(path, &reason, &held)) {
    if (g_snap.unremoved == path) g_snap.unremoved.clear();
    return true;
  }
  if (held) return false;
  if (g_snap.unremoved != path)
    log_error(
        "the snapshot \"%s\" could not be removed: %s; it is not offered to continue in this run (the next "
        "start finds it again while it is there)",
        path.c_str(), reason.c_str());
  g_snap.unremoved = path;
  return false;
}

const music_service* music() { return installed_music_service(); }

void call_guest(guest_addr routine, bool set_args) {
  if (!guest_ram_words_ok(routine, 4)) {
    log_warning("restore_snapshot(): sound routine %08X outside guest RAM", routine);
    return;
  }
  cpu_context ctx;
  mips_save_context(ctx);
  if (set_args) {
    const u8* s = header() + snapshot_field::sound_state;
    mips_set_reg(4, static_cast<u32>(static_cast<i32>(static_cast<i16>(load_le16(s + 0)))));
    mips_set_reg(5, load_le16(s + 2));
    mips_set_reg(6, static_cast<u32>(static_cast<i32>(static_cast<i16>(load_le16(s + 4)))));
  }
  mips_call(routine);
  mips_restore_context(ctx);
}

}  // namespace

// Derived from the save folder at every use, so that a file never goes to
// a folder of an earlier storage path.
std::string snapshot_file_path() { return string_format("%sauto.sav", get_save_dir()); }

const u8* snapshot_header_bytes() { return header(); }
snapshot_bgm current_bgm(i32 channel) {
  return channel == 0 || channel == 1 ? g_snap.current_bgm[channel] : snapshot_bgm{};
}
std::vector<u8> snapshot_sound_blob() {
  file();
  return std::vector<u8>(g_snap.file.begin() + k_blob_data, g_snap.file.end());
}

bool snapshot_valid() {
  return header_word(snapshot_field::magic) == snapshot_magic &&
         header_word(snapshot_field::version) == snapshot_version;
}

bool snapshot_in_file() { return snapshot_valid() && g_snap.in_file; }

void take_snapshot() {
  g_snap.in_file = false;
  set_header_word(snapshot_field::magic, snapshot_magic);
  set_header_word(snapshot_field::version, snapshot_version);
  // The snapshot is of the language of the boot it is taken in, also after
  // a discard in this boot (a card save's load forgets it before its boot).
  set_header_word(snapshot_field::language, static_cast<u32>(get_language()));
  for (u32 k = 1; k <= overlay_slot_count; ++k) {
    u8* r = header() + snapshot_field::slots + snapshot_field::slot_record_size * (k - 1);
    overlay_slot_info info{};
    get_slot_info(k, info);
    store_le32(r, static_cast<u32>(get_slot_overlay(k)));
    slot_info_to_bytes(info, r + 4);
  }
  set_header_word(snapshot_field::active_form, static_cast<u32>(get_active_form()));
  set_header_word(snapshot_field::active_spell, static_cast<u32>(get_active_spell(0)));
  std::memcpy(scratch_copy(), guest_ptr(guest_scratchpad_start), guest_scratchpad_size);
  std::memcpy(ram_copy(), guest_ptr(guest_ram_start), guest_ram_size);
  // The copy holds the game's own code: every planted hook gives back the
  // word it replaced.
  std::vector<hook_word> hooks;
  mips_list_hooks(0, hooks);
  for (const hook_word& h : hooks) {
    const guest_addr a = h.address & ~3u;
    if (guest_ram_words_ok(a, 4)) store_le32(ram_copy() + (a - guest_ram_start), h.saved_word);
  }
  for (i32 c = 0; c < 2; ++c)
    bgm_to_bytes(g_snap.current_bgm[c], header() + snapshot_field::bgm + snapshot_bgm_size * c);
  std::vector<u8> blob;
  sound_banks_save(blob);
  set_blob(blob.data(), blob.size());
  u8* s = header() + snapshot_field::sound_state;
  for (u32 i = 0; i < 6; ++i)
    klvr::store_le16(s + 2 * i, guest_read16(game_addr(game::sound_state) + k_sound_state_offsets[i]));
}

bool write_snapshot() {
  const std::string path = snapshot_file_path();
  if (g_snap.discard_pending) {
    g_snap.in_file = false;
    return false;
  }
  const bool damaged_held = !g_snap.damaged_held.empty() && g_snap.damaged_held == path;
  if (header_word(snapshot_field::magic) != snapshot_magic) {
    if (damaged_held) return false;
    return remove_file(path);
  }
  if (damaged_held) {
    log_error_once("the snapshot \"%s\" is not written: it is damaged and could not be moved aside",
                   path.c_str());
    g_snap.in_file = false;
    return false;
  }
  put_block_head(k_scratch_head, guest_scratchpad_start, guest_scratchpad_size);
  put_block_head(k_ram_head, guest_ram_start, guest_ram_size);
  put_block_head(k_blob_head, 0, static_cast<u32>(g_snap.file.size() - k_blob_data));
  g_snap.in_file = g_snap.hold.write(path, g_snap.file.data(), g_snap.file.size());
  if (g_snap.in_file && g_snap.unremoved == path) g_snap.unremoved.clear();
  return g_snap.in_file;
}

bool restore_snapshot() {
  if (header_word(snapshot_field::magic) != snapshot_magic) return false;
  if (static_cast<i32>(header_word(snapshot_field::language)) != get_language()) return false;

  // The live card (from "klvr.sav", or the one a failed write kept) is
  // never older than the snapshot's copy of it: it stays.
  std::vector<u8> card(card_image(), card_image() + card_image_size);
  std::memcpy(guest_ptr(guest_scratchpad_start), scratch_copy(), guest_scratchpad_size);
  std::memcpy(guest_ptr(guest_ram_start), ram_copy(), guest_ram_size);
  std::memcpy(card_image(), card.data(), card_image_size);

  set_active_form(static_cast<i32>(header_word(snapshot_field::active_form)));
  set_active_spell(static_cast<i32>(header_word(snapshot_field::active_spell)));
  for (u32 k = 1; k <= overlay_slot_count; ++k) {
    const u8* r = header() + snapshot_field::slots + snapshot_field::slot_record_size * (k - 1);
    const i32 index = static_cast<i32>(load_le32(r));
    if (index < -1 || index >= overlay_count) {
      log_warning("restore_snapshot(): slot %u names overlay %d; record dropped", k, index);
      continue;
    }
    set_slot_info(k, index, slot_info_from_bytes(r + 4));
  }
  mips_reinstall_hooks(guest_ram_start, guest_ram_size);
  gpu_library_call(35);  // Init256ClutTable: the colour-table cache emptied

  for (i32 c = 0; c < 2; ++c) {
    const snapshot_bgm b = bgm_from_bytes(header() + snapshot_field::bgm + snapshot_bgm_size * c);
    if (b.name[0] == 0) continue;
    if (b.address != 0 && !(b.address >= guest_ram_start && guest_range_ok(b.address, b.size))) {
      log_warning("restore_snapshot(): music \"%s\" at %08X (%u bytes) outside guest RAM; record dropped",
                  b.name, b.address, b.size);
      continue;
    }
    if (music()) music()->PlayAT3(c, b.name, b.loop, 0, b.address, b.size);
  }
  sound_banks_restore(snapshot_sound_blob());

  const u8* s = header() + snapshot_field::sound_state;
  if (load_le16(s + 0) != 0) call_guest(game_addr(game::sound_restore_routine), true);
  if (load_le16(s + 6) != 0) call_guest(game_addr(game::sound_resume_routine), false);
  if (music()) music()->atrac3_set_volume(0);
  return true;
}

namespace {

void forget_snapshot() {
  set_header_word(snapshot_field::magic, 0);
  set_header_word(snapshot_field::language, static_cast<u32>(-1));
  clear_slot_records();
  for (i32 c = 0; c < 2; ++c) {
    header()[snapshot_field::bgm + snapshot_bgm_size * c] = 0;
    g_snap.current_bgm[c].name[0] = 0;
  }
  g_snap.in_file = false;
}

}  // namespace

void discard_snapshot() {
  forget_snapshot();
  write_snapshot();
}

void begin_snapshot_discard() {
  forget_snapshot();
  g_snap.discard_pending = true;
}

void end_snapshot_discard(bool played) {
  if (!g_snap.discard_pending) return;
  g_snap.discard_pending = false;
  // The file takes what the play now holds: a snapshot taken on the way,
  // or none (the file goes).
  if (played) write_snapshot();
}

void sync_snapshot_card() {
  if (header_word(snapshot_field::magic) != snapshot_magic) return;
  std::memcpy(ram_copy() + (card_image_addr() - guest_ram_start), card_image(), card_image_size);
}

void load_snapshot() {
  file();
  if (g_snap.discard_pending) {
    g_snap.in_file = false;
    make_invalid();
    return;
  }
  const std::string path = snapshot_file_path();
  if (path == g_snap.unremoved) {
    // Forgotten in this run: what is still in the file is not continued.
    g_snap.in_file = false;
    make_invalid();
    return;
  }
  const bool damaged_held = g_snap.damaged_held == path;
  g_snap.damaged_held.clear();
  std::string why;
  i32 language = -1;
  const file_verdict verdict = load_file(path, why, language);
  g_snap.in_file = verdict == file_verdict::valid;
  if (g_snap.in_file) return;
  make_invalid();
  if (verdict == file_verdict::other_language) {
    // As after a change of language: not continued, and the next write
    // takes its place.
    log_info(
        "the snapshot \"%s\" is of language %d, not of the language in use (%d): it is not offered to "
        "continue",
        path.c_str(), language, get_language());
  } else if (verdict == file_verdict::damaged) {
    // Kept under a name of its own before anything is written in its place.
    std::string reason;
    const std::string aside = move_aside(path, reason);
    if (!aside.empty()) {
      log_warning("the snapshot \"%s\" is damaged (%s): kept as \"%s\"; there is nothing to continue",
                  path.c_str(), why.c_str(), aside.c_str());
    } else {
      g_snap.damaged_held = path;
      if (!damaged_held)
        log_warning(
            "the snapshot \"%s\" is damaged (%s) and cannot be moved aside (%s): there is nothing to "
            "continue, and it is not written over in this run",
            path.c_str(), why.c_str(), reason.c_str());
    }
  }
}

void snapshot_set_bgm(i32 channel, const char* name, i32 loop, guest_addr address, u32 size) {
  if (channel != 0 && channel != 1) return;
  snapshot_bgm& b = g_snap.current_bgm[channel];
  if (!name) {
    b.name[0] = 0;
    return;
  }
  std::memset(b.name, 0, sizeof b.name);
  std::strncpy(b.name, name, snapshot_bgm_name_size - 1);
  b.loop = static_cast<u8>(loop & 1);
  b.address = address;
  b.size = size;
}

bool is_regular_bgm(const char* name) {
  if (is_boss_stage(current_stage_module())) return false;
  if (!name) return true;
  return std::strcmp(name, "/ps_rboss.ogg") != 0 && std::strcmp(name, "/ps_lboss.ogg") != 0;
}

void load_saves() {
  load_memory_card();
  load_snapshot();
}

std::string set_snapshot_aside() {
  make_invalid();
  g_snap.in_file = false;
  const std::string path = snapshot_file_path();
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return {};
  std::string reason;
  const std::string aside = move_aside(path, reason);
  if (aside.empty()) {
    log_error("the snapshot \"%s\" cannot be moved aside (%s): it is offered again at the next start",
              path.c_str(), reason.c_str());
    return {};
  }
  log_warning("the snapshot \"%s\" is kept as \"%s\" and no longer offered to continue", path.c_str(),
              aside.c_str());
  return aside;
}
