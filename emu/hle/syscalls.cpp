// System-call installation, the dispatcher and its argument convention,
// the frame step and post calls.
#include "emu/hle/syscalls.h"

#include <cstdio>

#include "emu/cpu/assembler.h"
#include "emu/services/audio_calls.h"
#include "emu/services/card.h"
#include "emu/hle/files.h"
#include "emu/hle/game_tables.h"
#include "emu/gpu/gpu.h"
#include "emu/gte/gte.h"
#include "emu/hle/library_calls.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/hle/overlay.h"
#include "emu/hle/packs.h"
#include "emu/services/play_hooks.h"
#include "emu/services/text_calls.h"

namespace {

bool written_at_run_time(u32 n) { return n == 14 || n >= 226; }

int dispatch_handler(MIPS_machine&, u32 code) { return syscall_dispatch(code); }

// WaitDrawAndVSync, and PlayingMovieFile after its handler: one guest
// frame ends here unless a skip frame is pending.
int frame_step() {
  ++frame_counter;
  return consume_skip_frame(true) ? 0 : 1;
}

void bad_argument(u32 n, u32 i, const char* what, guest_addr a) {
  std::printf("WARNING: system call %u (%s): argument %u %s at guest address %08X (pc %08X); "
              "call ignored\n",
              n, syscall_table[n - 1].name, i + 1, what, a, mips_cpu.pc);
}

i32 s32(u32 v) { return static_cast<i32>(v); }
const char* cstr(const u8* p) { return reinterpret_cast<const char*>(p); }

}  // namespace

guest_addr syscall_entry_address(u32 n) {
  if (n < 1 || n > syscall_count) return 0;
  const syscall_entry& e = syscall_table[n - 1];
  if (e.jp || e.other) {
    const guest_addr jp = game_table_builtin("syscall", n, 0, e.jp);
    const guest_addr other = game_table_builtin("syscall", n, 1, e.other);
    return by_edition(jp, other);
  }
  const game_table_row* row = game_table_find("syscall", n);
  if (!row) return 0;
  if (written_at_run_time(n)) {
    std::printf("WARNING: %s:%u: system call %u (%s) has no entry address; row ignored\n",
                row->file.c_str(), row->line, n, e.name);
    return 0;
  }
  return row->values[is_jp_edition ? 0 : 1];
}

void install_syscalls() {
  mips_set_syscall_handler(dispatch_handler);
  for (u32 n = 1; n <= syscall_count; ++n) {
    const guest_addr a = syscall_entry_address(n);
    if (!a) continue;
    if (!guest_ram_words_ok(a, 4)) {
      std::printf("WARNING: entry address %08X of system call %u (%s) is not a word of guest RAM\n",
                  a, n, syscall_table[n - 1].name);
      continue;
    }
    klvr::store_le32(guest_ptr(a), syscall_word(n));
  }
}

syscall_args syscall_marshal(u32 n) {
  syscall_args a{};
  a.ok = true;
  for (u32 i = 0; i < 8; ++i) a.v[i] = mips_cpu.gpr[MIPS_A0 + i];
  auto str = [&](u32 i) {
    if (guest_strlen(a.v[i]) >= 0) {
      a.p[i] = guest_ptr(a.v[i]);
    } else {
      bad_argument(n, i, "is no string inside guest memory", a.v[i]);
      a.ok = false;
    }
  };
  auto buf = [&](u32 i, u32 len) {
    a.p[i] = guest_span(a.v[i], len);
    if (!a.p[i]) {
      bad_argument(n, i, "leaves guest memory", a.v[i]);
      a.ok = false;
    }
  };
  switch (n) {
    case 11: case 15: case 17: case 183: case 184: str(0); break;
    case 18: case 19: buf(0, a.v[2]); str(1); break;  // data or destination, name, length
    case 23: case 24: buf(0, a.v[1]); break;          // data or destination, length
    case 172: str(1); break;
    case 185: buf(0, 24); break;
    case 189: buf(0, 4); break;
    default: break;
  }
  return a;
}

syscall_result syscall_result_rule(u32 n) {
  switch (n) {
    case 11: case 12: case 15: case 16: case 17: case 18: case 19: case 20: case 21:
    case 23: case 24: case 25:
    case 172: case 173: case 174: case 175: case 176:
    case 193: case 194: case 195: case 196: case 197: case 198:
    case 200: case 201: case 202: case 203: case 204:
    case 206: case 207: case 208: case 209: case 210: case 211:
    case 213: case 214: case 215: case 216: case 217: case 218:
    case 220: case 221: case 222:
      return syscall_result::store;
    case 186: case 187: return syscall_result::sext16;
    default: return syscall_result::none;
  }
}

void syscall_store_result(u32 n, u32 r) {
  switch (syscall_result_rule(n)) {
    case syscall_result::store: mips_cpu.gpr[MIPS_V0] = r; break;
    case syscall_result::sext16: mips_cpu.gpr[MIPS_V0] = static_cast<u32>(static_cast<i16>(r & 0xFFFF)); break;
    case syscall_result::none: break;
  }
}

int syscall_dispatch(u32 n) {
  if (n == 225) return frame_step();
  if (n == 14) {
    PlayingMovieFile();
    return frame_step();
  }
  if (small_library_call(n)) return 0;
  if ((n >= 28 && n <= 68) || (n >= 95 && n <= 97)) {
    gpu_library_call(n);
    return 0;
  }
  if (n >= 99 && n <= 163) {
    gte_library_call(n);
    return 0;
  }
  if (n < 1 || n > syscall_count) return 0;

  const syscall_args a = syscall_marshal(n);
  if (!a.ok) {
    if (syscall_result_rule(n) != syscall_result::none) mips_cpu.gpr[MIPS_V0] = 0xFFFFFFFFu;
    return 0;
  }
  const u32* v = a.v;
  u32 r = 0;
  switch (n) {
    case 11: r = static_cast<u32>(GetFileSizeNoRetry(cstr(a.p[0]))); break;
    case 12: r = DVD_OpenSeekRead(v[0], v[1], v[2], v[3]); break;
    case 13: PlayMovieFile(s32(v[0]), v[1]); break;
    case 15: r = static_cast<u32>(PsSearchCardFile(cstr(a.p[0]))); break;
    case 16: r = static_cast<u32>(PsGetCardFreeBlocks()); break;
    case 17: r = static_cast<u32>(PsDeleteCardFile(cstr(a.p[0]), s32(v[1]))); break;
    case 18: r = static_cast<u32>(PsWriteCardFile(a.p[0], cstr(a.p[1]), v[2], s32(v[3]))); break;
    case 19: r = static_cast<u32>(PsReadCardFile(a.p[0], cstr(a.p[1]), v[2])); break;
    case 20: r = static_cast<u32>(PsGetAreaSaveLinkTarget()); break;
    case 21: r = static_cast<u32>(PsDeleteAreaSave()); break;
    case 22: PsRestoreAreaSave(s32(v[0])); break;
    case 23: r = static_cast<u32>(PsWriteAreaSave(a.p[0], v[1], s32(v[2]))); break;
    case 24: r = static_cast<u32>(PsReadAreaSave(a.p[0], v[1])); break;
    case 25: r = static_cast<u32>(ProcSaveLoad(s32(v[0]))); break;
    case 166: load_overlay(s32(v[0]), v[1], v[2]); break;
    case 167: load_overlay(s32(v[0]), 0, 0); break;
    case 168: case 169: case 170: case 171: case 224: break;  // no effect
    case 172: r = static_cast<u32>(PlayAT3(s32(v[0]), cstr(a.p[1]), s32(v[2]), v[3], v[4], v[5])); break;
    case 173: r = static_cast<u32>(StopAT3(s32(v[0]), s32(v[1]))); break;
    case 174: r = static_cast<u32>(PauseAT3(s32(v[0]))); break;
    case 175: r = static_cast<u32>(ResumeAT3(s32(v[0]))); break;
    case 176: r = static_cast<u32>(GetStatusAT3(s32(v[0]))); break;
    case 177: StopAllAT3(); break;
    case 178: CallbackPlayerAT3(); break;
    case 179: AT3_SetFinish(s32(v[0])); break;
    case 180: AT3_SetClearAll(); break;
    case 181: atrac3_set_volume(s32(v[0])); break;
    case 182: SoundPlayerMain(); break;
    case 183: SoundPlayerLoadSpkFile(cstr(a.p[0]), s32(v[1])); break;
    case 184: SoundPlayerLoadVabFile(cstr(a.p[0]), s32(v[1]), s32(v[2])); break;
    case 185: SpuGetAllKeysStatus(a.p[0]); break;
    case 186:
      r = static_cast<u32>(SsUtKeyOnV(s32(v[0]), s32(v[1]), s32(v[2]), s32(v[3]), s32(v[4]), s32(v[5]),
                                      s32(v[6]), s32(v[7])));
      break;
    case 187: r = static_cast<u32>(SsUtSetVVol(s32(v[0]), s32(v[1]), s32(v[2]))); break;
    case 188: SpuSetKey(s32(v[0]), v[1]); break;
    case 189: SpuSetVoiceAttr(a.p[0], guest_room(v[0])); break;
    case 190: SoundPlayerAllStopSE(); break;
    case 223:
      pack_library_call(n, 0, 0);
      mips_cpu.gpr[MIPS_V0] = 0;  // Backread_GetBGMSize
      break;
    case 226: post_k_moji(); break;
    case 227: post_t_moji(); break;
    case 228: post_item_m3(); break;
    case 229: post_game(); break;
    case 230: post_filter_man(); break;
    case 231: post_oyaji_menu(); break;
    case 232: post_oyaji_win1(); break;
    case 233: post_oyaji_win2(); break;
    case 234: post_oyaji_menu2(); break;
    case 235: post_oyaji_winb(); break;
    case 236: post_oyaji_wine(); break;
    case 237: post_oyaji_winf(); break;
    case 238: post_oyaji_wing(); break;
    case 239: post_oyaji_winm(); break;
    case 240: post_read_monster(); break;
    default:
      if (n >= 191 && n <= 222) r = pack_library_call(n, v[0], v[1]);
      break;
  }
  syscall_store_result(n, r);
  return 0;
}

void add_post_syscall(u32 n) {
  const u32 ra = mips_cpu.gpr[MIPS_RA];
  const guest_addr s = mips_stack_alloc(20);
  if (!guest_ram_words_ok(s, 20)) {
    mips_stack_free(20);
    std::printf("WARNING: post call %u: guest stack %08X is not in guest RAM\n", n, s);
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
