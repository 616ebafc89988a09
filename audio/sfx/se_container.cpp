// The bank store: parsing, slots, the key map, the save list and the
// snapshot blob.
#include "audio/sfx/se_container.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "klvr/le.h"
#include "klvr/log.h"
#include "klvr/saturate.h"

// Keeps sound banks in a fixed pool of nodes and moves each node between the free list, one slot
// list and, while only voices hold it, no list at all. A load is parsed against its size, copied,
// and then entered in a slot list, the key map and the save list together; detach takes it out of
// all three again. The node goes back to the free list once it has left its slot and its reference
// count is 0. Voices raise and lower that count and report the last release through bank_released.
SEContainer g_se_container;

namespace {

u32 load_be32(const u8* p) {
  return (static_cast<u32>(p[0]) << 24) | (static_cast<u32>(p[1]) << 16) | (static_cast<u32>(p[2]) << 8) |
         p[3];
}
u64 load_le64(const u8* p) { return klvr::load_le32(p) | (static_cast<u64>(klvr::load_le32(p + 4)) << 32); }
void append_le32(std::vector<u8>& out, u32 v) {
  u8 b[4];
  klvr::store_le32(b, v);
  out.insert(out.end(), b, b + 4);
}
void append_le64(std::vector<u8>& out, u64 v) {
  append_le32(out, static_cast<u32>(v));
  append_le32(out, static_cast<u32>(v >> 32));
}

// 8 bytes of key, 4 of slot, 4 zero, 8 of size and 8 zero; save writes this layout and restore
// reads it, so both must change together.
constexpr size_t k_record_bytes = 32;

// 4096 at 48000 Hz, worked in 32-bit floating point; then scaled by the
// pitch scale in percent.
u32 base_pitch_of(u32 rate, u16 scale) {
  // Avoids a division by zero; start_voice later raises a pitch of 0 to 1.
  if (rate == 0) return 0;
  const f32 step = 48000.0f / static_cast<f32>(rate);
  // 24000 Hz gives a step of 2 and a pitch of 2048; a scale of 50 then makes it 1024.
  u32 pitch = klvr::saturate_cast<u32>(4096.0f / step);
  if (scale != 0) pitch = klvr::saturate_cast<u32>(static_cast<f32>(scale) * 0.01f * static_cast<f32>(pitch));
  return pitch;
}

}  // namespace

// Packs the characters from the top byte down, so "sound/SE/AB.spk" gives 0x4142000000000000.
// Names that share their first 8 characters share a key, and the container holds one bank per key.
se_bank_key make_se_bank_key(std::string_view name) {
  if (const size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  se_bank_key key = 0;
  for (size_t i = 0; i < name.size() && i < 8 && name[i] != '.'; ++i)
    key |= static_cast<u64>(static_cast<u8>(name[i])) << (56 - 8 * i);
  return key;
}

bool se_parse_bank(const u8* data, u64 size, std::vector<se_sound>& sounds) {
  sounds.clear();
  if (size < SPK_TABLE_OFFSET || size > SPK_MAX_BYTES) {
    log_warning_once("sound bank of %llu bytes refused", static_cast<unsigned long long>(size));
    return false;
  }
  const u32 count = klvr::load_le32(data + 8);
  // Worked in 64 bits, as 32 times a large count overflows 32 bits. It also comes before resize,
  // so a bad count allocates nothing. A bank of 96 bytes can hold 2 entries.
  if (u64{count} * SPK_ENTRY_BYTES > size - SPK_TABLE_OFFSET) {
    log_warning_once("sound bank of %llu bytes cannot hold its %u sounds",
                     static_cast<unsigned long long>(size), count);
    return false;
  }
  sounds.resize(count);
  for (u32 i = 0; i < count; ++i) {
    const u8* e = data + SPK_TABLE_OFFSET + u64{i} * SPK_ENTRY_BYTES;
    const u64 at = klvr::load_le32(e);
    if (at + SPK_VAG_HEADER_BYTES > size) {
      log_warning_once("sound %u of a bank of %llu bytes: header at %llu outside it", i,
                       static_cast<unsigned long long>(size), static_cast<unsigned long long>(at));
      sounds.clear();
      return false;
    }
    const u8* header = data + at;
    const u32 bytes = load_be32(header + 12);
    // The check above has shown that at + 48 is at most size, so this subtraction cannot wrap.
    if (bytes > size - at - SPK_VAG_HEADER_BYTES) {
      log_warning_once("sound %u of a bank of %llu bytes: %u bytes of data at %llu do not fit", i,
                       static_cast<unsigned long long>(size), bytes,
                       static_cast<unsigned long long>(at + SPK_VAG_HEADER_BYTES));
      sounds.clear();
      return false;
    }
    se_sound& s = sounds[i];
    // Points into the caller's bytes, so the result lasts only as long as they do unless the
    // caller moves it, as insert_bank does.
    s.header = header;
    s.size = bytes;
    s.priority = e[8];
    s.paired = e[9] != 0;
    s.pitch_scale = klvr::load_le16(e + 10);
    s.volume = static_cast<i16>(klvr::load_le16(e + 12));
    s.loop = e[14];
    s.base_pitch = base_pitch_of(load_be32(header + 16), s.pitch_scale);
  }
  return true;
}

SEContainer::SEContainer() {
  for (SE_CONTAINER& n : m_nodes) m_free.append(&n);
}

// Members are destroyed in reverse order of declaration, so the lists unlink their nodes while
// m_nodes still exists.
SEContainer::~SEContainer() = default;

// The bank must be on no list when it gets here, as append overwrites its links.
void SEContainer::free_bank(SE_CONTAINER* bank) {
  bank->m_key = 0;
  bank->m_pData.reset();
  bank->m_nSize = 0;
  bank->m_sounds.clear();
  bank->m_nRefCount = 0;
  bank->m_nSlot = -1;
  bank->m_bLoaded = false;
  m_free.append(bank);
}

void SEContainer::reset() {
  for (CListCtrl<SE_CONTAINER>& slot : m_slots)
    while (slot.pop_front()) {
    }
  while (m_free.pop_front()) {
  }
  m_map.clear();
  m_saveList.clear();
  // Going through the array rather than the lists also recovers banks held only by voices, which
  // are on no list.
  for (SE_CONTAINER& n : m_nodes) free_bank(&n);
}

void SEContainer::clear() {
  m_saveList.clear();
  for (i32 s = 0; s < SE_BANK_SLOTS; ++s)
    while (SE_CONTAINER* bank = m_slots[s].head()) {
      // Without this, remove_bank would keep a bank that a voice still counts.
      bank->m_nRefCount = 0;
      remove_bank(bank);
    }
  reset();
}

SE_CONTAINER* SEContainer::find_bank(se_bank_key key) const {
  auto it = m_map.find(key);
  return it == m_map.end() ? nullptr : it->second;
}

SE_CONTAINER* SEContainer::add_bank(se_bank_key key, i32 slot, const u8* data, u64 size) {
  if (SE_CONTAINER* loaded = find_bank(key)) return loaded;
  return insert_bank(key, slot, data, size);
}

SE_CONTAINER* SEContainer::insert_bank(se_bank_key key, i32 slot, const u8* data, u64 size) {
  if (!data) return nullptr;
  if (slot < 0 || slot >= SE_BANK_SLOTS) {
    log_warning_once("sound bank slot %d does not exist (0 to %d)", slot, SE_BANK_SLOTS - 1);
    return nullptr;
  }
  std::vector<se_sound> sounds;
  // Parsed before a node is taken, so a refused bank leaves nothing to undo.
  if (!se_parse_bank(data, size, sounds)) return nullptr;
  if (find_bank(key)) {
    // The map holds one bank per key: the caller removes the old one first.
    log_warning_once("a sound bank %016llX is loaded already", static_cast<unsigned long long>(key));
    return nullptr;
  }
  SE_CONTAINER* bank = m_free.pop_front();
  if (!bank) {
    log_warning_once("all %d sound banks are in use; bank %016llX not loaded", SE_BANK_NODES,
                     static_cast<unsigned long long>(key));
    return nullptr;
  }
  // Rounds up to a multiple of 16: 100 bytes become 112, 96 stay 96.
  const size_t padded = static_cast<size_t>((size + 15) & ~u64{15});
  bank->m_pData.reset(new u8[padded]);
  std::memcpy(bank->m_pData.get(), data, static_cast<size_t>(size));
  std::memset(bank->m_pData.get() + size, 0, padded - static_cast<size_t>(size));
  // The parse of the caller's bytes, moved onto the copy.
  for (se_sound& s : sounds) s.header = bank->m_pData.get() + (s.header - data);
  bank->m_key = key;
  bank->m_nSize = size;
  bank->m_sounds = std::move(sounds);
  bank->m_nRefCount = 0;
  bank->m_nSlot = slot;
  bank->m_bLoaded = true;
  m_saveList.push_back(bank);
  m_slots[slot].append(bank);
  m_map[key] = bank;
  return bank;
}

void SEContainer::detach(SE_CONTAINER* bank) {
  m_saveList.erase(std::remove(m_saveList.begin(), m_saveList.end(), bank), m_saveList.end());
  if (bank->m_nSlot >= 0) m_slots[bank->m_nSlot].unlink(bank);
  bank->m_nSlot = -1;
  // Only this bank's own entry: a newer bank of the same key keeps its.
  auto it = m_map.find(bank->m_key);
  if (it != m_map.end() && it->second == bank) m_map.erase(it);
}

void SEContainer::remove_bank(SE_CONTAINER* bank) {
  if (!bank || !bank->m_bLoaded) return;
  if (bank->m_nSlot >= 0) detach(bank);
  // With voices still on it the bank stays loaded but on no list, its slot -1, until bank_released
  // frees it.
  if (bank->m_nRefCount <= 0) free_bank(bank);
}

void SEContainer::remove_slot(i32 slot) {
  if (slot < 0 || slot >= SE_BANK_SLOTS) return;
  while (SE_CONTAINER* bank = m_slots[slot].head()) remove_bank(bank);
}

void SEContainer::bank_released(SE_CONTAINER* bank) {
  // The slot test keeps a bank that no voice plays but that is still in its slot.
  if (bank->m_bLoaded && bank->m_nRefCount <= 0 && bank->m_nSlot < 0) free_bank(bank);
}

void SEContainer::save(std::vector<u8>& bytes) const {
  bytes.clear();
  for (const SE_CONTAINER* bank : m_saveList) {
    append_le64(bytes, bank->m_key);
    append_le32(bytes, static_cast<u32>(bank->m_nSlot));
    append_le32(bytes, 0);
    append_le64(bytes, bank->m_nSize);
    append_le64(bytes, 0);
    bytes.insert(bytes.end(), bank->m_pData.get(), bank->m_pData.get() + bank->m_nSize);
  }
}

bool SEContainer::restore(const std::vector<u8>& bytes) {
  bool all = true;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t left = bytes.size() - at;
    if (left < k_record_bytes) {
      log_warning_once("sound bank blob: %zu bytes at %zu are no record", left, at);
      return false;
    }
    const u8* r = bytes.data() + at;
    const se_bank_key key = load_le64(r);
    const i32 slot = static_cast<i32>(klvr::load_le32(r + 8));
    const u64 size = load_le64(r + 16);
    if (size > left - k_record_bytes) {
      log_warning_once("sound bank blob: bank %016llX of %llu bytes at %zu runs past its end",
                  static_cast<unsigned long long>(key), static_cast<unsigned long long>(size), at);
      return false;
    }
    const u8* data = r + k_record_bytes;
    // Moves past the record before judging its bank, so that continue goes on with the next one.
    at += k_record_bytes + static_cast<size_t>(size);
    std::vector<se_sound> check;
    // Parsed here as well as in insert_bank, so a bad record is turned down before the loaded bank
    // of the same key is removed.
    if (slot < 0 || slot >= SE_BANK_SLOTS || !se_parse_bank(data, size, check)) {
      log_warning_once("sound bank blob: bank %016llX (slot %d) refused", static_cast<unsigned long long>(key),
                  slot);
      all = false;
      continue;
    }
    if (SE_CONTAINER* old = find_bank(key)) remove_bank(old);
    if (!insert_bank(key, slot, data, size)) all = false;
  }
  return all;
}

i32 SEContainer::slot_count(i32 slot) const {
  return slot >= 0 && slot < SE_BANK_SLOTS ? m_slots[slot].count() : 0;
}

i32 SEContainer::loaded_count() const {
  i32 n = 0;
  for (const SE_CONTAINER& b : m_nodes) n += b.m_bLoaded ? 1 : 0;
  return n;
}
