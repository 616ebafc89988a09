// Native hooks over the hook list of mips_cpu.
#include "emu/hle/hooks.h"

#include <cstdio>

#include "emu/cpu/mips_cpu.h"
#include "emu/hle/overlay.h"
#include "klvr/log.h"

namespace {

// A hook can be written only at a word of guest RAM (code never runs from
// the scratchpad), and one that needs an overlay only inside a slot.
bool hook_writable_at(const mips_hook& h) {
  return guest_ram_words_ok(h.address, 4) && (h.overlay < 0 || h.slot != 0);
}

// Live: its overlay is loaded in its slot (or it needs none), and it can
// be written at all.
bool hook_live(const mips_hook& h) {
  if (!hook_writable_at(h)) return false;
  return h.overlay < 0 || get_slot_overlay(h.slot) == h.overlay;
}

// Written now: live, holding a saved word, and its BREAK word still in
// memory. The one rule behind remove and list.
bool hook_written(const mips_hook& h) {
  return h.saved_word != hook_not_written && hook_live(h) &&
         klvr::load_le32(guest_ptr(h.address)) == hook_break_word(h.index);
}

// Another hook of the list whose BREAK word is at this address now.
const mips_hook* written_hook_at(guest_addr a, const mips_hook* except) {
  for (const mips_hook& h : mips_cpu.hooks)
    if (&h != except && h.address == a && hook_written(h)) return &h;
  return nullptr;
}

void write_hook(mips_hook& h) {
  u8* p = guest_ptr(h.address);
  h.saved_word = klvr::load_le32(p);
  klvr::store_le32(p, hook_break_word(h.index));
}

}  // namespace

u32 mips_add_hook(guest_addr address, hook_callback callback, i32 overlay) {
  if (overlay < -1) overlay = -1;
  for (const mips_hook& h : mips_cpu.hooks) {
    if (h.address == address && h.overlay == overlay) {
      log_line_once("skipping hook...");
      return 0;
    }
  }
  mips_hook h{address,  slot_of_address(address), overlay,
              callback, mips_cpu.next_hook_index, hook_not_written};
  const bool live = hook_live(h);
  if (live) {
    if (const mips_hook* other = written_hook_at(address, nullptr)) {
      log_warning_once("hook at %08X for overlay %d refused: hook %u is written there", address, overlay,
                       other->index);
      return 0;
    }
  }
  ++mips_cpu.next_hook_index;
  if (live) write_hook(h);
  mips_cpu.hooks.push_back(h);
  return h.index;
}

void mips_remove_hook(guest_addr address, i32 overlay) {
  if (overlay < -1) overlay = -1;
  auto& hooks = mips_cpu.hooks;
  for (auto it = hooks.begin(); it != hooks.end(); ++it) {
    if (it->address != address || it->overlay != overlay) continue;
    if (hook_written(*it)) klvr::store_le32(guest_ptr(address), it->saved_word);
    hooks.erase(it);  // keeps the ascending index order
    return;
  }
}

void mips_reinstall_hooks(guest_addr address, u32 length) {
  const u64 end = static_cast<u64>(address) + length;
  auto& hooks = mips_cpu.hooks;
  for (size_t i = 0; i < hooks.size(); ++i) {
    mips_hook& h = hooks[i];
    if (h.address < address || h.address >= end) continue;
    if (hook_written(h)) continue;  // its BREAK is still there: keep the saved word
    h.saved_word = hook_not_written;
    if (!hook_live(h)) continue;
    // Two live hooks at one address: the first one (lowest index) wins, so
    // no saved word is ever another hook's BREAK.
    if (const mips_hook* other = written_hook_at(h.address, &h)) {
      log_warning_once("hook at %08X for overlay %d not written: hook %u is written there", h.address,
                       h.overlay, other->index);
      continue;
    }
    write_hook(h);
  }
}

void mips_list_hooks(u32 flag, std::vector<hook_word>& out) {
  out.clear();
  const bool want_written = (flag & 1) == 0;
  for (const mips_hook& h : mips_cpu.hooks) {
    const bool written = hook_written(h);
    // Written hooks are all listed, those of overlay -1 too: the snapshot
    // needs every replaced word. The others only while their overlay is
    // the one in their slot.
    const bool listed = want_written ? written : !written && get_slot_overlay(h.slot) == h.overlay;
    if (listed) out.push_back({h.address, h.saved_word});
  }
}
