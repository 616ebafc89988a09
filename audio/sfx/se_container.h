#pragma once
// Sound-effect banks: ".spk" files of VAG sounds, loaded into numbered bank
// slots and kept by one static SEContainer.
//
// Bank file (little-endian; the VAG headers inside big-endian):
//   +8        u32  sound count n
//   +32       n sound-table entries of 32 bytes:
//               +0 u32 offset of the sound's 48-byte VAG header in the bank
//               +8 u8 priority, +9 u8 paired (left half of a stereo pair
//               whose right half is the next entry), +10 u16 pitch scale in
//               percent (0: none), +12 i16 volume (4096 = unity), +14 u8
//               loop flag; the other bytes are not read
//   then the VAG sounds: header (data size at +12, sample rate at +16,
//   both big-endian), then the 16-byte ADPCM blocks.
// A bank is refused unless its count, every header and every sound's data
// lie inside it. Its data is kept exactly as loaded (the suspend snapshot
// saves it back); what a load works out per sound lives beside it.
//
// A bank is held by the voices that play it (its reference count): when
// its slot is loaded again or it is replaced, it leaves its slot, the key
// map and the save list at once, and its data is freed when the last of
// those voices is released.
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "audio/sfx/clist.h"
#include "klvr/types.h"

// A bank's name: the first up to 8 characters of its file name, the first
// in the top byte, zeros after the last.
using se_bank_key = u64;
// The file name's part after its last '/' (or all of it), up to its first
// '.', at most 8 characters.
se_bank_key make_se_bank_key(std::string_view file_name);

inline constexpr i32 SE_BANK_SLOTS = 6;
inline constexpr i32 SE_BANK_NODES = 64;
inline constexpr u32 SPK_TABLE_OFFSET = 32;
inline constexpr u32 SPK_ENTRY_BYTES = 32;
inline constexpr u32 SPK_VAG_HEADER_BYTES = 48;
// Larger banks are refused.
inline constexpr u64 SPK_MAX_BYTES = 64u << 20;

// One sound of a loaded bank.
struct se_sound {
  const u8* header = nullptr;  // its VAG header inside the bank's data
  u32 size = 0;                // bytes of VAG data after the header
  u8 priority = 0;
  bool paired = false;
  u16 pitch_scale = 0;
  i32 volume = 0;
  u8 loop = 0;
  u32 base_pitch = 0;  // 4096 = 48000 Hz
};

// One loaded bank.
class SE_CONTAINER : public CList<SE_CONTAINER> {
 public:
  se_bank_key m_key = 0;
  std::unique_ptr<u8[]> m_pData;  // the bank as loaded, padded with zeros to 16 bytes
  u64 m_nSize = 0;                // bytes as loaded
  std::vector<se_sound> m_sounds;
  i32 m_nRefCount = 0;     // voices playing a sound of this bank
  i32 m_nSlot = -1;        // its slot; -1 once it has left it (or while free)
  bool m_bLoaded = false;  // holds a bank (in a slot, or held by voices only)

  u32 sound_count() const { return static_cast<u32>(m_sounds.size()); }
};

// Reads a bank's sound table: false (with one "WARNING: " line naming the
// fault) when it does not fit its size.
bool se_parse_bank(const u8* data, u64 size, std::vector<se_sound>& sounds);

class SEContainer {
 public:
  SEContainer();
  virtual ~SEContainer();

  // All nodes free, slot lists, key map and save list empty (any bank data
  // is dropped: only for when no voice plays).
  void reset();
  // Every bank removed, whoever plays it, then reset: after the
  // synthesizer has stopped.
  void clear();

  SE_CONTAINER* find_bank(se_bank_key key) const;
  // Nothing when a bank of that key is loaded (that bank is returned);
  // else insert_bank.
  SE_CONTAINER* add_bank(se_bank_key key, i32 slot, const u8* data, u64 size);
  // A new bank in a slot 0 to 5: null (and nothing changed) for null data,
  // a slot outside 0 to 5, a bank that does not fit its size, or no free
  // node.
  SE_CONTAINER* insert_bank(se_bank_key key, i32 slot, const u8* data, u64 size);
  // The bank leaves its slot, the key map and the save list; its data is
  // freed now, or when the last voice playing it is released.
  void remove_bank(SE_CONTAINER* bank);
  // remove_bank for every bank of the slot.
  void remove_slot(i32 slot);
  // Called when a bank's reference count has dropped to 0.
  void bank_released(SE_CONTAINER* bank);

  // The snapshot blob: per bank of the save list, in load order, a 32-byte
  // record (u64 key, i32 slot, 4 zero bytes, u64 size, 8 reserved bytes),
  // then the bank's data; empty when no bank is loaded.
  void save(std::vector<u8>& bytes) const;
  // Loads every bank of such a blob, replacing a loaded bank of the same
  // key. A record that does not fit is reported and ends the restore; a
  // refused bank is reported and skipped. False when anything was refused.
  bool restore(const std::vector<u8>& bytes);

  // For checks: banks in a slot, banks loaded at all (held by voices only
  // included), free nodes, save records.
  i32 slot_count(i32 slot) const;
  i32 loaded_count() const;
  i32 free_count() const { return m_free.count(); }
  size_t save_count() const { return m_saveList.size(); }

 private:
  void free_bank(SE_CONTAINER* bank);
  void detach(SE_CONTAINER* bank);

  SE_CONTAINER m_nodes[SE_BANK_NODES];
  CListCtrl<SE_CONTAINER> m_slots[SE_BANK_SLOTS];
  CListCtrl<SE_CONTAINER> m_free;
  std::map<se_bank_key, SE_CONTAINER*> m_map;
  std::vector<SE_CONTAINER*> m_saveList;  // banks in load order
};

extern SEContainer g_se_container;
