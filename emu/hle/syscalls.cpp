// System-call installation, the dispatcher and its argument convention,
// the frame step and post calls.
#include "emu/hle/syscalls.h"

#include <cstdio>
#include <cstring>

#include "emu/cpu/assembler.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/hle/game_tables.h"
#include "emu/hle/library_calls.h"
#include "emu/services/audio_calls.h"
#include "emu/services/card.h"
#include "emu/services/play_hooks.h"
#include "emu/services/text_calls.h"
#include "klvr/data_file_lines.h"
#include "klvr/log.h"

namespace {

int dispatch_handler(MIPS_machine&, u32 code) { return syscall_dispatch(code); }

bool installed(syscall_service s) {
  switch (s) {
    case syscall_service::core: return true;
    case syscall_service::card: return installed_card_service();
    case syscall_service::movie: return installed_movie_service();
    case syscall_service::music: return installed_music_service();
    case syscall_service::sound_effects: return installed_sound_effect_service();
    case syscall_service::play_hooks: return installed_play_hooks_service();
    case syscall_service::text_overlays: return installed_text_overlay_service();
    case syscall_service::shop_windows: return installed_shop_window_service();
  }
  return false;
}

const char* service_name(syscall_service s) {
  switch (s) {
    case syscall_service::core: break;
    case syscall_service::card: return "card";
    case syscall_service::movie: return "movie";
    case syscall_service::music: return "music";
    case syscall_service::sound_effects: return "sound-effect";
    case syscall_service::play_hooks: return "play-hooks";
    case syscall_service::text_overlays: return "text-overlay";
    case syscall_service::shop_windows: return "shop-window";
  }
  return "core";
}

// The calls already reported without their service: one line per call
// number for as long as the program runs.
bool reported[syscall_count + 1];

[[gnu::noinline]] void report_missing(u32 n, syscall_service s) {
  if (reported[n]) return;
  reported[n] = true;
  log_warning("%s (system call %u): no %s service installed", syscall_name(n), n, service_name(s));
}

// WaitDrawAndVSync, and PlayingMovieFile after its handler: one guest
// frame ends here unless a skip frame is pending.
[[gnu::noinline]] int frame_step(u32 n) {
  ++frame_counter;
  log_frame_step();  // the frame's repeated lines, counted when due
  const play_hooks_service* hooks = installed_play_hooks_service();
  if (!hooks) {
    report_missing(n, syscall_service::play_hooks);
    return 1;
  }
  return hooks->consume_skip_frame(true) ? 0 : 1;
}

// The argument registers; no pointers yet.
inline void read_registers(const syscall_entry& e, syscall_args& a) {
  a.call = static_cast<u32>(e.number);
  std::memcpy(a.v, &mips_cpu.gpr[MIPS_A0], sizeof a.v);
  for (u8*& p : a.p) p = nullptr;
  a.ok = true;
}

// The pointer arguments of the row's form, checked and converted.
void check_pointers(const syscall_entry& e, syscall_args& a) {
  arg_check chk(a.call);
  auto str = [&](u32 i) { a.p[i] = chk.str(a.v[i]) ? guest_ptr(a.v[i]) : nullptr; };
  auto buf = [&](u32 i, u32 len) { a.p[i] = chk(a.v[i], len); };
  switch (e.form) {
    case syscall_form::ints: break;
    case syscall_form::str_a0: str(0); break;
    case syscall_form::str_a1: str(1); break;
    case syscall_form::buf_a0_len_a1: buf(0, a.v[1]); break;
    case syscall_form::buf_a0_len_a2_str_a1:
      buf(0, a.v[2]);
      str(1);
      break;
    case syscall_form::buf_a0_24: buf(0, 24); break;
    case syscall_form::buf_a0_4: buf(0, 4); break;
  }
  a.ok = chk.ok();
}

void store_result(syscall_result rule, u32 r) {
  switch (rule) {
    case syscall_result::store: mips_cpu.gpr[MIPS_V0] = r; break;
    case syscall_result::sext16:
      mips_cpu.gpr[MIPS_V0] = static_cast<u32>(static_cast<i16>(r & 0xFFFF));
      break;
    case syscall_result::none: break;
  }
}

// A call answered by another subsystem, or one with pointer arguments.
[[gnu::noinline]] void dispatch_checked(const syscall_entry& e) {
  const u32 n = static_cast<u32>(e.number);
  if (!installed(e.service)) {
    report_missing(n, e.service);
    return;
  }
  syscall_args a;
  read_registers(e, a);
  check_pointers(e, a);
  if (a.ok) {
    store_result(e.result, e.handler(a));
  } else if (e.result != syscall_result::none) {
    mips_cpu.gpr[MIPS_V0] = 0xFFFFFFFFu;
  }
}

}  // namespace

guest_addr syscall_entry_address(u32 n) {
  data_file_lines report;
  return syscall_entry_address(n, report);
}

guest_addr syscall_entry_address(u32 n, data_file_lines& report) {
  if (n < 1 || n > syscall_count) return 0;
  const syscall_entry& e = syscall_row(n);
  if (e.entry.jp || e.entry.other) {
    return by_edition(e.entry);  // a row that disagrees was reported as the file was read
  }
  const game_table_row* row = game_table_find("syscall", n);
  if (!row) return 0;
  if (e.flags & syscall_run_time_stub) {
    report.warning_at(row->file, row->line, "system call %u (%s) has no entry address; row ignored", n,
                      e.name);
    return 0;
  }
  return row->values[is_jp_edition ? 0 : 1];
}

void install_syscalls() {
  mips_set_syscall_handler(dispatch_handler);
  data_file_lines report;
  for (u32 n = 1; n <= syscall_count; ++n) {
    const guest_addr a = syscall_entry_address(n, report);
    if (!a) continue;
    if (!guest_ram_words_ok(a, 4)) {
      // The program's own addresses are words of RAM: this one is a row's.
      if (const game_table_row* row = game_table_find("syscall", n))
        report.warning_at(row->file, row->line,
                          "entry address %08X of system call %u (%s) is not a word of guest RAM", a, n,
                          syscall_name(n));
      else
        log_warning("entry address %08X of system call %u (%s) is not a word of guest RAM", a, n,
                    syscall_name(n));
      continue;
    }
    klvr::store_le32(guest_ptr(a), syscall_word(n));
  }
}

syscall_args syscall_marshal(u32 n) {
  const syscall_entry& e = syscall_row(n);
  syscall_args a;
  read_registers(e, a);
  if (e.form != syscall_form::ints) check_pointers(e, a);
  return a;
}

void syscall_store_result(u32 n, u32 r) { store_result(syscall_result_rule(n), r); }

u32 syscall_no_effect(const syscall_args&) { return 0; }

void reset_syscall_reports() {
  for (bool& r : reported) r = false;
}

// The guest's hot path: one row look-up, the row's cost charged, the
// registers copied, the handler called; the log lines it wrote charged as
// it returns.
int syscall_dispatch(u32 n) {
  if (n - 1 >= syscall_count) return 0;  // 0 and anything past 240
  const syscall_entry& e = syscall_table[n - 1];
  mips_charge(e.cost);
  const mips_line_charge lines;
  if (e.service == syscall_service::core && e.form == syscall_form::ints) [[likely]] {
    syscall_args a;
    read_registers(e, a);
    store_result(e.result, e.handler(a));
  } else {
    dispatch_checked(e);
  }
  return e.flags & syscall_ends_frame ? frame_step(n) : 0;
}

void add_post_syscall(u32 n) {
  const u32 ra = mips_cpu.gpr[MIPS_RA];
  const guest_addr s = mips_stack_alloc(20);
  if (!guest_ram_words_ok(s, 20)) {
    mips_stack_free(20);
    log_warning_once("post call %u: guest stack %08X is not in guest RAM", n, s);
    return;
  }
  char call[24];
  std::snprintf(call, sizeof call, "syscall %u", n);
  const char* lines[4] = {"lw r31,16(r29)", "addiu r29,r29,20", call, "noop"};
  for (u32 i = 0; i < 4; ++i) {
    if (mips_assemble_at(s + 4 * i, lines[i]) != 4) {
      mips_stack_free(20);  // no half-made stub: the function returns as usual
      return;
    }
  }
  klvr::store_le32(guest_ptr(s + 16), ra);
  mips_cpu.gpr[MIPS_RA] = s;
}
