// The MIPS interpreter: fetch, decode and execute over guest RAM.
//
// The instruction pointer is a host pointer into the RAM buffer; control
// flow keeps the classic pair of "current" and "next" pointers, so a taken
// branch or jump runs exactly one delay-slot instruction before its target.
// Every data access, jump and branch target is checked against the two
// guest regions; sequential fetch past the end of RAM meets a guard word.
#include <bit>
#include <cmath>
#include <cstdio>

#include "emu/cpu/disassembler.h"
#include "emu/cpu/mips_cpu.h"
#include "klvr/le.h"

void mips_break0();

namespace {

// Words after the end of RAM (the buffer has guest_ram_slack bytes there):
// at +0 a word met by sequential fetch past the end, at +8 the word a jump
// to address 0 leads to, so the loop needs no end test of its own.
constexpr u32 k_guard_word = 0xFC00003Fu;
constexpr u32 k_end_word = 0xFC00007Fu;

inline float as_f(u32 b) { return std::bit_cast<float>(b); }
inline u32 as_u(float f) { return std::bit_cast<u32>(f); }

// Rounds toward minus infinity; saturates from 2^31 up and below -2^31.
inline u32 trunc_w_s(float f) {
  if (f != f) return 0;
  if (f >= 2147483648.0f) return 0x7FFFFFFFu;
  if (f < -2147483648.0f) return 0x80000000u;
  return static_cast<u32>(static_cast<i32>(std::floor(f)));
}

}  // namespace

namespace {

template <bool Checked>
void execute(MIPS_machine& c) {
  c.reached_zero = 0;
  if (c.fault) return;
  if (c.pc == 0) {
    c.reached_zero = 1;
    return;
  }
  u8* const ram = c.ram_buf;
  u8* const spad = c.scratchpad_buf;
  u32* const R = c.gpr;
  u32* const F = c.fpr;
  u64 count = 0;

  auto guest_of = [ram](const u8* p) -> u32 {
    return static_cast<u32>(p - ram) + guest_ram_start;
  };

  const u8* pc;
  const u8* npc;
  const u8* ip = nullptr;  // the instruction being executed
  const u8* const end_ptr = ram + guest_ram_size + 8;
  u32 w = 0;
  u32 bad_addr = 0;
  const char* bad_what = "";

  {
    u32 off = c.pc - guest_ram_start;
    if (off >= guest_ram_size || (c.pc & 3)) {
      mips_fault(c.pc, c.pc, "run starts outside guest RAM");
      return;
    }
    pc = ram + off;
    npc = pc + 4;
  }

// Resolve a data address of n bytes, or fault.
#define DATA_PTR(var, addr, n)                                   \
  u8* var;                                                       \
  {                                                              \
    u32 a_ = (addr);                                             \
    u32 r_ = a_ - guest_ram_start;                               \
    if constexpr (!Checked) {                                    \
      var = a_ < guest_ram_start ? spad + (a_ - guest_scratchpad_start) : ram + r_; \
    } else if (__builtin_expect(r_ <= guest_ram_size - (n), 1)) { \
      var = ram + r_;                                            \
    } else {                                                     \
      u32 s_ = a_ - guest_scratchpad_start;                      \
      if (s_ <= guest_scratchpad_size - (n)) {                   \
        var = spad + s_;                                         \
      } else {                                                   \
        bad_addr = a_;                                           \
        bad_what = "guest data access outside memory";           \
        goto fault;                                              \
      }                                                          \
    }                                                            \
  }

// Set the next-next instruction to guest address t (0 ends the run after
// the delay slot).
#define BRANCH_TO(t)                                             \
  {                                                              \
    u32 t_ = (t);                                                \
    u32 o_ = t_ - guest_ram_start;                               \
    if constexpr (!Checked) {                                    \
      npc = t_ ? ram + o_ : end_ptr;                             \
    } else if (__builtin_expect(o_ < guest_ram_size && !(t_ & 3), 1)) { \
      npc = ram + o_;                                            \
    } else if (t_ == 0) {                                        \
      npc = end_ptr;                                             \
    } else {                                                     \
      bad_addr = t_;                                             \
      bad_what = "jump outside guest RAM";                       \
      goto fault;                                                \
    }                                                            \
  }

  static const void* const k_op_table[64] = {
      &&op_0, &&op_1, &&op_2, &&op_3,
      &&op_4, &&op_5, &&op_6, &&op_7,
      &&op_8, &&op_9, &&op_10, &&op_11,
      &&op_12, &&op_13, &&op_14, &&op_15,
      &&op_default, &&op_17, &&op_default, &&op_default,
      &&op_20, &&op_21, &&op_22, &&op_23,
      &&op_24, &&op_25, &&op_26, &&op_27,
      &&op_28, &&op_29, &&op_30, &&op_31,
      &&op_32, &&op_33, &&op_default, &&op_35,
      &&op_36, &&op_37, &&op_default, &&op_39,
      &&op_40, &&op_41, &&op_default, &&op_43,
      &&op_44, &&op_45, &&op_default, &&op_default,
      &&op_default, &&op_49, &&op_default, &&op_default,
      &&op_52, &&op_53, &&op_54, &&op_55,
      &&op_default, &&op_57, &&op_default, &&op_default,
      &&op_60, &&op_61, &&op_62, &&op_63,
  };
#define rs ((w >> 21) & 31)
#define rt ((w >> 16) & 31)
#define rd ((w >> 11) & 31)
#define sa ((w >> 6) & 31)
#define simm (static_cast<u32>(static_cast<i32>(static_cast<i16>(w & 0xFFFF))))
#define uimm (w & 0xFFFFu)
// Fetch the next instruction and jump straight to its handler.
#define NEXT()                     \
  do {                             \
    ip = pc;                       \
    w = klvr::load_le32(ip);       \
    pc = npc;                      \
    npc += 4;                      \
    ++count;                       \
    goto* k_op_table[w >> 26];     \
  } while (0)

  NEXT();
  {
        op_0: // SPECIAL
          switch (w & 63) {
            case 0: R[rd] = R[rt] << sa; break;
            case 2:
              if (w & (1u << 21)) R[rd] = std::rotr(R[rt], static_cast<int>(sa));
              else R[rd] = R[rt] >> sa;
              break;
            case 3: R[rd] = static_cast<u32>(static_cast<i32>(R[rt]) >> sa); break;
            case 4: R[rd] = R[rt] << (R[rs] & 31); break;
            case 6:
              if (w & (1u << 6)) R[rd] = std::rotr(R[rt], static_cast<int>(R[rs] & 31));
              else R[rd] = R[rt] >> (R[rs] & 31);
              break;
            case 7: R[rd] = static_cast<u32>(static_cast<i32>(R[rt]) >> (R[rs] & 31)); break;
            case 8: BRANCH_TO(R[rs]); break;
            case 9: {
              R[rd] = guest_of(ip) + 8;
              BRANCH_TO(R[rs]);
              break;
            }
            case 12: {  // SYSCALL
              c.cur_insn = ip;
              c.pc = guest_of(ip);
              c.insn_count += count;
              count = 0;
              mips_syscall_handler h = mips_get_syscall_handler();
              if (!h) {
                bad_addr = c.pc;
                bad_what = "system call with no handler";
                goto fault;
              }
              int r = h(c, (w >> 6) & 0xFFFFF);
              if (c.fault) return;
              u32 ra = R[31];
              if ((r & 1) || ra == 0) {
                c.pc = ra;
                return;
              }
              BRANCH_TO(ra);
              pc = npc;
              npc = pc + 4;
              break;
            }
            case 13: {  // BREAK
              u32 code = (w >> 6) & 0xFFFFF;
              c.insn_count += count;
              count = 0;
              if (code == 0) {
                c.pc = guest_of(ip);
                mips_break0();
                // A replacement action that returns ends the run.
                mips_fault(c.pc, c.pc, "BREAK 0");
                return;
              }
              // Binary search by hook index (the list is kept ascending).
              size_t lo = 0, hi = c.hooks.size();
              while (lo < hi) {
                size_t mid = (lo + hi) / 2;
                if (c.hooks[mid].index < code) lo = mid + 1;
                else hi = mid;
              }
              if (lo == c.hooks.size() || c.hooks[lo].index != code) {
                bad_addr = guest_of(ip);
                bad_what = "BREAK with no hook";
                goto fault;
              }
              const u32 haddr = c.hooks[lo].address;
              const u32 hsaved = c.hooks[lo].saved_word;
              const hook_callback cb = c.hooks[lo].callback;
              int r = cb ? cb() : 0;
              if (c.fault) return;
              if (r & 1) {
                if (c.pc == 0) return;
                BRANCH_TO(c.pc);
                pc = npc;
                npc = pc + 4;
                break;
              }
              // Run the displaced word as a delay slot whose branch target is
              // the instruction after the hooked one.
              c.pc = haddr;
              BRANCH_TO(haddr + 4);
              pc = npc;
              npc = pc + 4;
              ip = ram + (haddr - guest_ram_start);
              w = hsaved;
              ++count;
              goto* k_op_table[w >> 26];
            }
            case 16: R[rd] = c.hi; break;
            case 17: c.hi = R[rs]; break;
            case 18: R[rd] = c.lo; break;
            case 19: c.lo = R[rs]; break;
            case 24: {
              i64 p = static_cast<i64>(static_cast<i32>(R[rs])) * static_cast<i32>(R[rt]);
              c.hi = static_cast<u32>(static_cast<u64>(p) >> 32);
              c.lo = static_cast<u32>(p);
              break;
            }
            case 25: {
              u64 p = static_cast<u64>(R[rs]) * R[rt];
              c.hi = static_cast<u32>(p >> 32);
              c.lo = static_cast<u32>(p);
              break;
            }
            case 26: {
              i32 n = static_cast<i32>(R[rs]), d = static_cast<i32>(R[rt]);
              if (d == 0) {
                c.lo = n >= 0 ? 0xFFFFFFFFu : 1u;
                c.hi = R[rs];
              } else if (R[rs] == 0x80000000u && d == -1) {
                c.lo = 0x80000000u;
                c.hi = 0xFFFFFFFFu;
              } else {
                c.lo = static_cast<u32>(n / d);
                c.hi = static_cast<u32>(n % d);
              }
              break;
            }
            case 27: {
              u32 n = R[rs], d = R[rt];
              if (d == 0) {
                c.lo = n < 0x10000u ? 0xFFFFu : 0xFFFFFFFFu;
                c.hi = n;
              } else {
                c.lo = n / d;
                c.hi = n % d;
              }
              break;
            }
            case 32:
            case 33: R[rd] = R[rs] + R[rt]; break;
            case 35: R[rd] = R[rs] - R[rt]; break;
            case 36: R[rd] = R[rs] & R[rt]; break;
            case 37: R[rd] = R[rs] | R[rt]; break;
            case 38: R[rd] = R[rs] ^ R[rt]; break;
            case 39: R[rd] = ~(R[rs] | R[rt]); break;
            case 42: R[rd] = static_cast<i32>(R[rs]) < static_cast<i32>(R[rt]) ? 1u : 0u; break;
            case 43: R[rd] = R[rs] < R[rt] ? 1u : 0u; break;
            default: break;  // the encodings the game never relies on: no-ops
          }
          NEXT();
        op_1: {  // REGIMM
          bool cond = (rt & 1) ? static_cast<i32>(R[rs]) >= 0 : static_cast<i32>(R[rs]) < 0;
          if (cond) {
            if (rt & 16) R[31] = guest_of(ip) + 8;
            BRANCH_TO(guest_of(ip) + 4 + (simm << 2));
          } else if (rt & 2) {
            pc = npc;
            npc = pc + 4;
          }
          NEXT();
        }
        op_2:
          BRANCH_TO(((guest_of(ip) + 4) & 0xF0000000u) | ((w & 0x03FFFFFFu) << 2));
          NEXT();
        op_3:
          R[31] = guest_of(ip) + 8;
          BRANCH_TO(((guest_of(ip) + 4) & 0xF0000000u) | ((w & 0x03FFFFFFu) << 2));
          NEXT();
        op_4:
        op_20:
        op_5:
        op_21:
        op_6:
        op_22:
        op_7:
        op_23: {
          bool cond;
          switch ((w >> 26) & 3) {
            case 0: cond = R[rs] == R[rt]; break;
            case 1: cond = R[rs] != R[rt]; break;
            case 2: cond = static_cast<i32>(R[rs]) <= 0; break;
            default: cond = static_cast<i32>(R[rs]) > 0; break;
          }
          if (cond) {
            BRANCH_TO(guest_of(ip) + 4 + (simm << 2));
          } else if (w & (16u << 26)) {  // likely: skip the delay slot
            pc = npc;
            npc = pc + 4;
          }
          NEXT();
        }
        op_8:
        op_9: R[rt] = R[rs] + simm; NEXT();
        op_10: R[rt] = static_cast<i32>(R[rs]) < static_cast<i32>(simm) ? 1u : 0u; NEXT();
        op_11: R[rt] = R[rs] < simm ? 1u : 0u; NEXT();
        op_12: R[rt] = R[rs] & uimm; NEXT();
        op_13: R[rt] = R[rs] | uimm; NEXT();
        op_14: R[rt] = R[rs] ^ uimm; NEXT();
        op_15: R[rt] = uimm << 16; NEXT();
        op_17: {  // COP1
          switch (rs) {
            case 0: R[rt] = F[rd]; break;
            case 4: F[rd] = R[rt]; break;
            case 16: {
              const u32 ft = rt, fs = rd, fd = sa;
              switch (w & 63) {
                case 0: F[fd] = as_u(as_f(F[fs]) + as_f(F[ft])); break;
                case 1: F[fd] = as_u(as_f(F[fs]) - as_f(F[ft])); break;
                case 2: F[fd] = as_u(as_f(F[fs]) * as_f(F[ft])); break;
                case 3: F[fd] = as_u(as_f(F[fs]) / as_f(F[ft])); break;
                case 6: F[fd] = F[fs]; break;
                case 7: F[fd] = F[fs] ^ 0x80000000u; break;
                case 13: F[fd] = trunc_w_s(as_f(F[fs])); break;
                default: break;
              }
              break;
            }
            case 20: {
              const u32 fs = rd, fd = sa;
              F[fd] = as_u(static_cast<float>(static_cast<i32>(F[fs])));
              break;
            }
            default: break;
          }
          NEXT();
        }
        op_31: // console extensions
          switch (w & 63) {
            case 0: {
              u32 pos = sa, msbd = rd;
              if (msbd == 31) R[rt] = R[rs];
              else R[rt] = (R[rs] >> pos) & ((1u << (msbd + 1)) - 1u);
              break;
            }
            case 4: {
              u32 lsb = sa, msb = rd;
              if (msb < lsb) {
                R[rt] = R[rs];
              } else {
                u32 size = msb - lsb + 1;
                if (size >= 32) {
                  R[rt] = R[rs];
                } else {
                  u32 mask = ((1u << size) - 1u) << lsb;
                  R[rt] = (R[rt] & ~mask) | ((R[rs] << lsb) & mask);
                }
              }
              break;
            }
            case 32:
              if (sa == 16) R[rd] = static_cast<u32>(static_cast<i32>(static_cast<i8>(R[rt])));
              else if (sa == 24) R[rd] = static_cast<u32>(static_cast<i32>(static_cast<i16>(R[rt])));
              break;
            default: break;
          }
          NEXT();
        op_32: {
          DATA_PTR(p, R[rs] + simm, 1);
          R[rt] = static_cast<u32>(static_cast<i32>(static_cast<i8>(*p)));
          NEXT();
        }
        op_33: {
          DATA_PTR(p, R[rs] + simm, 2);
          R[rt] = static_cast<u32>(static_cast<i32>(static_cast<i16>(klvr::load_le16(p))));
          NEXT();
        }
        op_35: {
          DATA_PTR(p, R[rs] + simm, 4);
          R[rt] = klvr::load_le32(p);
          NEXT();
        }
        op_36: {
          DATA_PTR(p, R[rs] + simm, 1);
          R[rt] = *p;
          NEXT();
        }
        op_37: {
          DATA_PTR(p, R[rs] + simm, 2);
          R[rt] = klvr::load_le16(p);
          NEXT();
        }
        op_40: {
          DATA_PTR(p, R[rs] + simm, 1);
          *p = static_cast<u8>(R[rt]);
          NEXT();
        }
        op_41: {
          DATA_PTR(p, R[rs] + simm, 2);
          klvr::store_le16(p, static_cast<u16>(R[rt]));
          NEXT();
        }
        op_43: {
          DATA_PTR(p, R[rs] + simm, 4);
          klvr::store_le32(p, R[rt]);
          NEXT();
        }
        op_49: {
          DATA_PTR(p, R[rs] + simm, 4);
          F[rt] = klvr::load_le32(p);
          NEXT();
        }
        op_57: {
          DATA_PTR(p, R[rs] + simm, 4);
          klvr::store_le32(p, F[rt]);
          NEXT();
        }
        op_24: op_25: op_26: op_27: op_28: op_29: op_30:
        op_39: op_44: op_45: op_52: op_53: op_54: op_55:
        op_60: op_61: op_62: op_63: {
          if (ip == end_ptr && w == k_end_word) {
            c.reached_zero = 1;
            c.insn_count += count - 1;  // the end marker is no instruction
            return;
          }
          if (ip == ram + guest_ram_size && w == k_guard_word) {
            bad_addr = guest_ram_end;
            bad_what = "instruction fetch past the end of guest RAM";
            goto fault;
          }
          c.cur_insn = ip;
          c.pc = guest_of(ip);
          {
            // Closed before NEXT(): a computed goto out of the block would
            // skip the string's destructor.
            std::string text;
            mips_disassemble(c, text, mips_code_ptr{c.pc, const_cast<u8*>(ip)});
            std::printf("%08X: %08X      %s\n", c.pc, w, text.c_str());
          }
          NEXT();
        }
        op_default: NEXT();  // coprocessors 0, 2, 3 and the unaligned forms: no-ops
  }
  c.insn_count += count;
  return;

fault:
  c.insn_count += count;
  mips_fault(bad_addr, ip ? guest_of(ip) : c.pc, bad_what);
  c.pc = ip ? guest_of(ip) : c.pc;
#undef DATA_PTR
#undef BRANCH_TO
#undef NEXT
#undef rs
#undef rt
#undef rd
#undef sa
#undef simm
#undef uimm
}

}  // namespace

void mips_execute(MIPS_machine& c) { execute<true>(c); }

// The same loop without the address checks, for measuring what they cost.
// Never used to run a program.
void mips_execute_unchecked_for_bench(MIPS_machine& c) { execute<false>(c); }
