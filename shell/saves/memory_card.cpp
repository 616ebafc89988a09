#include "shell/saves/memory_card.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "emu/game/game_addresses.h"
#include "emu/services/card.h"
#include "klvr/log.h"
#include "klvr/safe_read.h"
#include "klvr/safe_write.h"
#include "shell/paths.h"
#include "shell/player.h"
#include "shell/saves/snapshot.h"
#include "shell/saves/stale_files.h"

namespace {

// Set while the card file could not be read, or was damaged and could not
// be kept aside: no write may replace it. Why, for the refused writes.
bool g_card_file_held = false;
std::string g_held_why;

// The card as it stood when the game was left without a successful write
// of it, and the card file it belongs to: the next boot takes it in place
// of the file, so that the card the save list showed is the card played.
struct unsaved_card {
  std::string path;
  std::vector<u8> image;
};
unsaved_card g_unsaved;

u8* name_at(u32 index) { return card_image() + card_name_size * index; }
u8* block_at(u32 index) { return card_image() + card_blocks_offset + card_block_size * index; }

i32 get_link() { return static_cast<i32>(klvr::load_le32(card_image() + card_link_offset)); }
void set_link(i32 link) { klvr::store_le32(card_image() + card_link_offset, static_cast<u32>(link)); }

// Writes the image to the file; when that fails the image goes back to the
// copy taken before the change (the old file is whole, so the two agree).
bool commit_or_undo(const std::vector<u8>& before) {
  if (ProcSaveLoad(3) == 1) return true;
  std::memcpy(card_image(), before.data(), card_image_size);
  return false;
}

std::vector<u8> image_copy() { return std::vector<u8>(card_image(), card_image() + card_image_size); }

constexpr card_service k_card = {KLVR_CARD_CALLS(KLVR_CALL_ENTRY)};
static_assert(every_field_set(k_card));
}  // namespace

void install_card_service() { set_card_service(&k_card); }

guest_addr card_image_addr() { return game_addr(game::card_image); }
u8* card_image() { return guest_ptr(card_image_addr()); }
std::string card_file_path() { return get_save_dir() + "klvr.sav"; }

i32 PsSearchCardFile(const char* name) {
  if (!name) return -1;
  const size_t n = std::strlen(name);
  if (n >= card_name_size) return -1;  // no entry can hold it
  for (u32 k = 0; k < card_slot_count; ++k)
    if (std::memcmp(name_at(k), name, n + 1) == 0) return static_cast<i32>(k);
  return -1;
}

i32 PsGetCardFreeBlocks() {
  i32 free = 0;
  for (u32 k = 0; k < card_slot_count; ++k) free += name_at(k)[0] == 0;
  return free;
}

i32 find_free_card_file() {
  for (u32 k = 0; k < card_slot_count; ++k)
    if (name_at(k)[0] == 0) return static_cast<i32>(k);
  return -1;
}

i32 PsDeleteCardFile(const char* name, i32 flag) {
  const i32 index = PsSearchCardFile(name);
  if (index < 0) return -1;
  const std::vector<u8> before = image_copy();
  const u32 k = static_cast<u32>(index);
  name_at(k)[0] = 0;
  std::memset(block_at(k), 0, card_block_size);
  if (flag != 0 && get_link() == index) set_link(card_no_link);
  return commit_or_undo(before) ? 0 : -1;
}

i32 PsWriteCardFile(const u8* data, const char* name, u32 length, i32 flag) {
  if (!name || (length > 0 && !data)) return -1;
  const size_t n = std::strlen(name);
  if (n == 0 || n >= card_name_size || length > card_block_size) return -1;
  i32 index = PsSearchCardFile(name);
  if (index < 0) index = find_free_card_file();
  if (index < 0) return -1;
  const std::vector<u8> before = image_copy();
  const u32 k = static_cast<u32>(index);
  std::memcpy(name_at(k), name, n + 1);
  if (length > 0) std::memmove(block_at(k), data, length);
  if (flag != 0 && get_link() >= 0) set_link(card_no_link);
  return commit_or_undo(before) ? static_cast<i32>(length) : -1;
}

i32 PsReadCardFile(u8* dest, const char* name, u32 length) {
  if (!dest && length > 0) return -1;
  if (length > card_block_size) return -1;
  const i32 index = PsSearchCardFile(name);
  if (index < 0) return -1;
  if (length > 0) std::memmove(dest, block_at(static_cast<u32>(index)), length);
  return static_cast<i32>(length);
}

i32 PsGetAreaSaveLinkTarget() { return get_link(); }

i32 PsDeleteAreaSave() {
  const i32 old = get_link();
  set_link(card_no_link);
  return old;
}

void PsRestoreAreaSave(i32 link) { set_link(link); }

i32 PsWriteAreaSave(const u8* data, u32 length, i32 link) {
  if ((length > 0 && !data) || length > card_block_size) return -1;
  set_link(link);
  u8* area = card_image() + card_area_offset;
  if (length > 0) std::memmove(area, data, length);
  card_image()[card_image_size - 1] = 0;
  klvr::store_le32(area + game::save_record_form, static_cast<u32>(get_active_form()));
  klvr::store_le32(area + game::save_record_spell, static_cast<u32>(get_active_spell(0)));
  return static_cast<i32>(length);
}

i32 PsReadAreaSave(u8* dest, u32 length) {
  if ((length > 0 && !dest) || length > card_block_size) return -1;
  const u8* area = card_image() + card_area_offset;
  if (length > 0) std::memmove(dest, area, length);
  set_active_form(static_cast<i32>(klvr::load_le32(area + game::save_record_form)));
  set_active_spell(static_cast<i32>(klvr::load_le32(area + game::save_record_spell)));
  return static_cast<i32>(length);
}

i32 ProcSaveLoad(i32 mode) {
  if (mode == 3) {
    if (g_card_file_held) {
      log_error_once("the card file \"%s\" is not written: %s", card_file_path().c_str(), g_held_why.c_str());
      return 0;
    }
    bool held = false;
    std::string reason;
    if (!write_user_file("card file", card_file_path(), card_image(), card_image_size, &held, &reason)) {
      // Something other than a file was put at the name while the program
      // ran: held as the start-up holds a card file it cannot read, with
      // the card (and the change) in memory as after a failed write.
      if (held) {
        g_card_file_held = true;
        g_held_why = "it could not be written (" + reason + ")";
      }
      return 0;
    }
    // The snapshot's copy of guest memory takes the card just written, so
    // that continuing never brings back an older card than the file.
    sync_snapshot_card();
    write_snapshot();
    return 1;
  }
  if (mode == 4) {
    const user_file f = read_user_file(card_file_path(), card_image_size);
    if (f.state != user_file_state::read || f.bytes.size() != card_image_size) return 0;
    std::memcpy(card_image(), f.bytes.data(), card_image_size);
    return 1;
  }
  return 0;
}

void format_memory_card() {
  std::memset(card_image(), 0, card_image_size);
  set_link(card_no_link);
}

void term_memory_card() {
  if (ProcSaveLoad(3) == 1) {
    g_unsaved = {};
    return;
  }
  // Guest memory goes with the game: the card stays on the host until a
  // boot takes it back (there is none before the first boot).
  if (guest_bases[0] != 0) g_unsaved = {card_file_path(), image_copy()};
}

namespace {

// A damaged card file larger than this is kept aside only where the file
// system can give it a second name (a copy would hold it all in memory).
constexpr size_t k_max_damaged_copy = 64u << 20;

// What can be read of a card file of the wrong size, over a formatted
// image: each save file whose data block is whole (with its directory
// entry); the area save and its link only from a file as long as a card
// or longer, which holds its block whole. The number of save files kept.
u32 salvage_card(const std::vector<u8>& file) {
  format_memory_card();
  if (file.size() >= card_image_size) {
    std::memcpy(card_image(), file.data(), card_image_size);
    return card_slot_count - static_cast<u32>(PsGetCardFreeBlocks());
  }
  u32 kept = 0;
  if (file.size() < card_blocks_offset) return 0;  // not even the directory
  for (u32 k = 0; k < card_slot_count; ++k) {
    const u64 end = u64{card_blocks_offset} + u64{card_block_size} * (k + 1);
    if (file[card_name_size * k] == 0 || end > file.size()) continue;
    std::memcpy(name_at(k), file.data() + card_name_size * k, card_name_size);
    std::memcpy(block_at(k), file.data() + (end - card_block_size), card_block_size);
    ++kept;
  }
  return kept;
}

}  // namespace

void load_memory_card() {
  const std::string path = card_file_path();
  if (!g_unsaved.image.empty() && g_unsaved.path == path) {
    // The card file is older than the card (its last write failed): the
    // card is taken as it was, and the file stays as it is (and held, when
    // it was) until a write succeeds.
    std::memcpy(card_image(), g_unsaved.image.data(), card_image_size);
    g_unsaved = {};
    return;
  }
  g_unsaved = {};
  g_card_file_held = false;
  // Without a file the card is all zero (the area-save link reads 0).
  std::memset(card_image(), 0, card_image_size);
  // A file longer than a card is read only as far as a card goes.
  const user_file file = read_user_file(path, card_image_size);
  if (file.state == user_file_state::missing) return;  // no card file yet: an empty card
  if (file.state == user_file_state::unreadable) {
    // What it holds is not known: it stays as it is, and this run plays
    // with an empty card that is not saved.
    g_card_file_held = true;
    g_held_why = "it could not be read (" + file.reason + ")";
    log_warning("the card file \"%s\" cannot be read (%s): the card is empty and not saved in this run",
                path.c_str(), file.reason.c_str());
    return;
  }
  if (file.size == card_image_size) {
    std::memcpy(card_image(), file.bytes.data(), card_image_size);
    return;
  }
  // The card file is not whole. A whole copy of it is kept aside under a
  // name of its own first; only then does the new card, with what could be
  // read of it, take its place, so that an end at any moment leaves the
  // damaged file in place (to be handled again) or both files.
  const u32 kept = salvage_card(file.bytes);
  char what[96];
  std::snprintf(what, sizeof what, "has %llu bytes, a card has %u",
                static_cast<unsigned long long>(file.size), card_image_size);
  // A file no write may replace (a read-only one) is left as it is: the
  // card read from it is not saved, and nothing is kept aside for it.
  if (const std::string refused = safe_write_refusal(path); !refused.empty()) {
    g_card_file_held = true;
    g_held_why = "it is damaged and may not be written (" + refused + ")";
    log_warning(
        "the card file \"%s\" %s and cannot be written (%s): %u save files read from it; the card is "
        "not saved in this run",
        path.c_str(), what, refused.c_str(), kept);
    return;
  }
  const std::string aside = free_damaged_name(path);
  std::string reason = "no free name to keep it under";
  if (aside.empty() || !safe_keep_copy(path, aside, k_max_damaged_copy, &reason)) {
    // Nothing may replace the player's file now: the card is not saved in
    // this run.
    g_card_file_held = true;
    g_held_why = "it is damaged and could not be kept aside (" + reason + ")";
    log_error("the card file \"%s\" %s and cannot be moved aside: the card is not saved", path.c_str(), what);
    return;
  }
  log_error("the card file \"%s\" %s: kept as \"%s\"; %u save files read from it into a new card",
            path.c_str(), what, aside.c_str(), kept);
  bool held = false;
  std::string why;
  if (!write_user_file("new card file", path, card_image(), card_image_size, &held, &why) && held) {
    // Made what a write may not replace since the look above: held as a
    // write of the card holds it.
    g_card_file_held = true;
    g_held_why = "it could not be written (" + why + ")";
  }
}
