#include "shell/saves/card_saves.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "klvr/le.h"
#include "klvr/log.h"
#include "klvr/string_format.h"

namespace {

// The card image in guest memory, or null while there is no guest memory
// (or it cannot hold the image).
u8* card() { return guest_bases[0] ? guest_span(card_image_addr(), card_image_size) : nullptr; }
u8* entry_at(u8* c, i32 slot) { return c + card_name_size * static_cast<u32>(slot); }
u8* block_at(u8* c, i32 slot) { return c + card_blocks_offset + card_block_size * static_cast<u32>(slot); }
bool valid_slot(i32 slot) { return slot >= 0 && slot < card_slot_count; }

void write_entry_name(u8* c, i32 slot) {
  const std::string name = card_slot_file_name(slot);
  std::memcpy(entry_at(c, slot), name.c_str(), name.size() + 1);
}

void clear_slot(u8* c, i32 slot) {
  std::memset(entry_at(c, slot), 0, card_name_size);
  std::memset(block_at(c, slot), 0, card_block_size);
}

}  // namespace

save_slot_header read_save_slot_header(const u8* block) {
  save_slot_header h{};
  const u8* p = block + save_header_offset;
  // At most the field's 12 bytes, whether or not they hold a NUL.
  std::size_t n = 0;
  while (n < save_name_size && p[n]) ++n;
  h.name.assign(reinterpret_cast<const char*>(p), n);
  h.level = static_cast<i32>(klvr::load_le32(p + save_header_level));
  h.gold = static_cast<i32>(klvr::load_le32(p + save_header_gold));
  h.hours = static_cast<i32>(klvr::load_le32(p + save_header_hours));
  h.minutes = static_cast<i32>(klvr::load_le32(p + save_header_minutes));
  h.seconds = static_cast<i32>(klvr::load_le32(p + save_header_seconds));
  h.area = static_cast<i32>(klvr::load_le32(p + save_header_area));
  h.place = static_cast<i16>(klvr::load_le16(p + save_header_place));
  h.rooms = klvr::load_le16(p + save_header_rooms);
  return h;
}

bool card_save_header(i32 slot, save_slot_header* out) {
  u8* c = card();
  if (!c || !valid_slot(slot) || !out) return false;
  *out = read_save_slot_header(block_at(c, slot));
  return true;
}

std::string card_slot_file_name(i32 slot) { return string_format("BIQRTA-51740VELK%02d", slot); }

card_slot_kind card_slot_contents(i32 slot) {
  u8* c = card();
  if (!c || !valid_slot(slot) || entry_at(c, slot)[0] == 0) return card_slot_kind::free;
  return block_at(c, slot)[save_header_offset] != 0 ? card_slot_kind::save : card_slot_kind::file;
}

bool card_slot_holds_save(i32 slot) { return card_slot_contents(slot) == card_slot_kind::save; }

void compact_card_saves(i32 first) {
  u8* c = card();
  if (!c || first < 0 || first >= card_slot_count) return;
  i32 free = -1;
  for (i32 i = first; i < card_slot_count; ++i) {
    if (entry_at(c, i)[0] == 0) {
      if (free < 0) free = i;
    } else if (block_at(c, i)[save_header_offset] == 0) {
      clear_slot(c, i);
      if (free < 0) free = i;
    } else if (free < 0) {
      write_entry_name(c, i);
    } else {
      write_entry_name(c, free);
      std::memcpy(block_at(c, free), block_at(c, i), card_block_size);
      clear_slot(c, i);
      ++free;
    }
  }
}

bool copy_card_save(i32 slot) {
  u8* c = card();
  if (!c || !card_slot_holds_save(slot)) return false;
  // Every block from slot + 1 up moves one slot up and the last slot's is
  // dropped: it must not hold a save (on a packed card, a full one).
  if (card_slot_holds_save(card_slot_count - 1)) return false;
  // Every entry above the copy gets its slot's card file name, also those
  // over empty blocks: the next compaction clears them. A block under a
  // free entry moves up as an empty one, so that what it may still hold
  // does not come back as a save under its new name.
  for (i32 k = card_slot_count - 1; k > slot; --k) {
    write_entry_name(c, k);
    if (entry_at(c, k - 1)[0] == 0)
      std::memset(block_at(c, k), 0, card_block_size);
    else
      std::memcpy(block_at(c, k), block_at(c, k - 1), card_block_size);
  }
  return true;
}

bool delete_card_save(i32 slot) {
  u8* c = card();
  if (!c || !valid_slot(slot)) return false;
  clear_slot(c, slot);
  if (slot <= 13) compact_card_saves(slot);
  return true;
}

bool rename_card_save(i32 slot, const std::string& name) {
  u8* c = card();
  if (!c || !valid_slot(slot)) return false;
  u8* block = block_at(c, slot);
  for (u32 offset : {save_header_offset, save_name_copy_offset}) {
    std::memset(block + offset, 0, save_name_size);
    std::memcpy(block + offset, name.data(), std::min(name.size(), save_name_max_length));
  }
  return true;
}

bool persist_card_change() {
  if (ProcSaveLoad(3) == 1) return true;
  // The edit stays in the image (and the list): the next write that
  // succeeds, after another change or when the game is left, stores it.
  log_error("cannot write the memory card \"%s\"; the change is kept until a write succeeds",
            card_file_path().c_str());
  return false;
}
