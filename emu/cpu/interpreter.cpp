// The MIPS interpreter: fetch, decode and execute over guest RAM.
//
// The instruction pointer is a host pointer into the RAM buffer; control
// flow keeps the classic pair of "current" and "next" pointers, so a taken
// branch or jump runs exactly one delay-slot instruction before its target.
// Every data access, jump and branch target is checked against the two
// guest regions; sequential fetch past the end of RAM meets a guard word.
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>

#include "emu/cpu/disassembler.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/cpu/mips_isa.h"
#include "klvr/le.h"
#include "klvr/log.h"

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

// The handler of each primary opcode: the name of its label (do_NAME) and
// of its entry in the dispatch table (h_NAME).
#define MIPS_HANDLERS(X) \
  X(unknown)             \
  X(nop)                 \
  X(special)             \
  X(regimm)              \
  X(j)                   \
  X(jal)                 \
  X(branch)              \
  X(addiu)               \
  X(slti)                \
  X(sltiu)               \
  X(andi)                \
  X(ori)                 \
  X(xori)                \
  X(lui)                 \
  X(cop1)                \
  X(special3)            \
  X(lb)                  \
  X(lh)                  \
  X(lw)                  \
  X(lbu)                 \
  X(lhu)                 \
  X(sb)                  \
  X(sh)                  \
  X(sw)                  \
  X(lwl)                 \
  X(lwr)                 \
  X(swl)                 \
  X(swr)                 \
  X(lwc1)                \
  X(swc1)

enum handler : u8 {
#define MIPS_HANDLER_ENUM(name) h_##name,
  MIPS_HANDLERS(MIPS_HANDLER_ENUM)
#undef MIPS_HANDLER_ENUM
};

using namespace mips_isa;

// Handler by primary opcode. An opcode named nowhere here is unknown: the
// interpreter writes its disassembly and goes on (the guard words are
// such words). The no-op ones are the encodings the game never relies on.
constexpr std::array<u8, op_count> k_handler_of = [] {
  std::array<u8, op_count> t{};
  t.fill(h_unknown);
  t[op_special] = h_special;
  t[op_regimm] = h_regimm;
  t[op_j] = h_j;
  t[op_jal] = h_jal;
  for (u32 op : {op_beq, op_bne, op_blez, op_bgtz, op_beql, op_bnel, op_blezl, op_bgtzl}) t[op] = h_branch;
  t[op_addi] = h_addiu;  // no overflow trap
  t[op_addiu] = h_addiu;
  t[op_slti] = h_slti;
  t[op_sltiu] = h_sltiu;
  t[op_andi] = h_andi;
  t[op_ori] = h_ori;
  t[op_xori] = h_xori;
  t[op_lui] = h_lui;
  t[op_cop1] = h_cop1;
  t[op_special3] = h_special3;
  t[op_lb] = h_lb;
  t[op_lh] = h_lh;
  t[op_lw] = h_lw;
  t[op_lbu] = h_lbu;
  t[op_lhu] = h_lhu;
  t[op_sb] = h_sb;
  t[op_sh] = h_sh;
  t[op_sw] = h_sw;
  t[op_lwl] = h_lwl;
  t[op_lwr] = h_lwr;
  t[op_swl] = h_swl;
  t[op_swr] = h_swr;
  t[op_lwc1] = h_lwc1;
  t[op_swc1] = h_swc1;
  // Coprocessors 0, 2 and 3, the linked forms, CACHE, PREF.
  for (u32 op : {op_cop0, op_cop2, op_cop3, op_cache, op_ll, op_lwc2, op_pref, op_sc, op_swc2, op_swc3})
    t[op] = h_nop;
  return t;
}();

// The guard words are unknown encodings.
static_assert(k_handler_of[op_of(k_guard_word)] == h_unknown && k_handler_of[op_of(k_end_word)] == h_unknown);

}  // namespace

namespace {

template <bool Checked>
void execute(MIPS_machine& c) {
  c.reached_zero = 0;
  if (c.fault | c.stopped) return;
  if (c.pc == 0) {
    c.reached_zero = 1;
    return;
  }
  u8* const ram = c.ram_buf;
  u8* const spad = c.scratchpad_buf;
  u32* const R = c.gpr;
  u32* const F = c.fpr;
  u64 count = 0;
  // Instructions of this run left before the next watch point.
  u64 watch_left = 0;

  auto guest_of = [ram](const u8* p) -> u32 { return static_cast<u32>(p - ram) + guest_ram_start; };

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
#define DATA_PTR(var, addr, n)                                                      \
  u8* var;                                                                          \
  {                                                                                 \
    u32 a_ = (addr);                                                                \
    u32 r_ = a_ - guest_ram_start;                                                  \
    if constexpr (!Checked) {                                                       \
      var = a_ < guest_ram_start ? spad + (a_ - guest_scratchpad_start) : ram + r_; \
    } else if (__builtin_expect(r_ <= guest_ram_size - (n), 1)) {                   \
      var = ram + r_;                                                               \
    } else {                                                                        \
      u32 s_ = a_ - guest_scratchpad_start;                                         \
      if (s_ <= guest_scratchpad_size - (n)) {                                      \
        var = spad + s_;                                                            \
      } else {                                                                      \
        bad_addr = a_;                                                              \
        bad_what = "guest data access outside memory";                              \
        goto fault;                                                                 \
      }                                                                             \
    }                                                                               \
  }

// The instructions left before the watch point, after native code (which
// may have run the guest itself, or charged the work it did) has had the
// CPU.
#define REFRESH_WATCH() watch_left = c.watch_at > mips_work(c) ? c.watch_at - mips_work(c) : 0

// At a taken branch or jump, and after a system call or hook: the watch
// point once this run's count reaches it (a loop that never gives the
// frame back passes here at every turn).
#define WATCH_POINT() \
  if (__builtin_expect(count >= watch_left, 0)) goto watch

// Set the next-next instruction to guest address t (0 ends the run after
// the delay slot).
#define BRANCH_TO(t)                                                    \
  {                                                                     \
    u32 t_ = (t);                                                       \
    u32 o_ = t_ - guest_ram_start;                                      \
    if constexpr (!Checked) {                                           \
      npc = t_ ? ram + o_ : end_ptr;                                    \
    } else if (__builtin_expect(o_ < guest_ram_size && !(t_ & 3), 1)) { \
      npc = ram + o_;                                                   \
    } else if (t_ == 0) {                                               \
      npc = end_ptr;                                                    \
    } else {                                                            \
      bad_addr = t_;                                                    \
      bad_what = "jump outside guest RAM";                              \
      goto fault;                                                       \
    }                                                                   \
  }

// A not-taken branch-likely: go on at the word after the delay slot. That
// word must lie in RAM like any other: past the last word (or past the end
// marker, in the delay slot of a jump to 0) is a fault, never the marker
// words or the host memory after them.
#define SKIP_DELAY_SLOT()                                        \
  {                                                              \
    if (__builtin_expect(npc >= ram + guest_ram_size, 0)) {      \
      bad_addr = npc == end_ptr + 4 ? 4 : guest_of(npc);         \
      bad_what = "branch-likely skip past the end of guest RAM"; \
      goto fault;                                                \
    }                                                            \
    pc = npc;                                                    \
    npc = pc + 4;                                                \
  }

  // Handler labels in handler order, and the dispatch table by opcode.
  static const void* const k_handlers[] = {
#define MIPS_HANDLER_LABEL(name) &&do_##name,
      MIPS_HANDLERS(MIPS_HANDLER_LABEL)
#undef MIPS_HANDLER_LABEL
  };
#define H(op) k_handlers[k_handler_of[op]]
#define H8(op) H(op), H(op + 1), H(op + 2), H(op + 3), H(op + 4), H(op + 5), H(op + 6), H(op + 7)
  static const void* const k_op_table[op_count] = {
      H8(0x00), H8(0x08), H8(0x10), H8(0x18), H8(0x20), H8(0x28), H8(0x30), H8(0x38),
  };
  static_assert(op_count == 64);
#undef H8
#undef H
// Fetch the next instruction and jump straight to its handler.
#define NEXT()                  \
  do {                          \
    ip = pc;                    \
    w = klvr::load_le32(ip);    \
    pc = npc;                   \
    npc += 4;                   \
    ++count;                    \
    goto* k_op_table[op_of(w)]; \
  } while (0)

  REFRESH_WATCH();
  NEXT();
  {
  do_special:
    switch (funct_of(w)) {
      case funct_sll: R[rd_of(w)] = R[rt_of(w)] << shamt_of(w); break;
      case funct_srl:
        if (w & rotr_bit)
          R[rd_of(w)] = std::rotr(R[rt_of(w)], static_cast<int>(shamt_of(w)));
        else
          R[rd_of(w)] = R[rt_of(w)] >> shamt_of(w);
        break;
      case funct_sra: R[rd_of(w)] = static_cast<u32>(static_cast<i32>(R[rt_of(w)]) >> shamt_of(w)); break;
      case funct_sllv: R[rd_of(w)] = R[rt_of(w)] << (R[rs_of(w)] & 31); break;
      case funct_srlv:
        if (w & rotrv_bit)
          R[rd_of(w)] = std::rotr(R[rt_of(w)], static_cast<int>(R[rs_of(w)] & 31));
        else
          R[rd_of(w)] = R[rt_of(w)] >> (R[rs_of(w)] & 31);
        break;
      case funct_srav:
        R[rd_of(w)] = static_cast<u32>(static_cast<i32>(R[rt_of(w)]) >> (R[rs_of(w)] & 31));
        break;
      case funct_jr:
        BRANCH_TO(R[rs_of(w)]);
        WATCH_POINT();
        break;
      case funct_jalr: {
        R[rd_of(w)] = guest_of(ip) + 8;
        BRANCH_TO(R[rs_of(w)]);
        WATCH_POINT();
        break;
      }
      case funct_syscall: {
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
        int r = h(c, code_of(w));
        c.reached_zero = 0;  // a run nested in the handler may have set it
        if (c.fault | c.stopped) return;
        u32 ra = R[31];
        if ((r & 1) || ra == 0) {
          c.pc = ra;
          return;
        }
        BRANCH_TO(ra);
        pc = npc;
        npc = pc + 4;
        REFRESH_WATCH();
        WATCH_POINT();
        break;
      }
      case funct_break: {
        u32 code = code_of(w);
        c.insn_count += count;
        count = 0;
        if (code == 0) {
          // The line comes first: the process exit does not return.
          c.pc = guest_of(ip);
          mips_fault(c.pc, c.pc, "execution went to memory no module filled");
          mips_break0();
          // A replacement action that returns ends the run as the fault.
          return;
        }
        // Binary search by hook index (the list is kept ascending).
        size_t lo = 0, hi = c.hooks.size();
        while (lo < hi) {
          size_t mid = (lo + hi) / 2;
          if (c.hooks[mid].index < code)
            lo = mid + 1;
          else
            hi = mid;
        }
        if (lo == c.hooks.size() || c.hooks[lo].index != code) {
          bad_addr = guest_of(ip);
          bad_what = "BREAK with no hook";
          goto fault;
        }
        const u32 haddr = c.hooks[lo].address;
        const u32 hsaved = c.hooks[lo].saved_word;
        const hook_callback cb = c.hooks[lo].callback;
        int r = cb ? mips_hook_call(cb) : 0;
        c.reached_zero = 0;  // a run nested in the callback may have set it
        if (c.fault | c.stopped) return;
        REFRESH_WATCH();
        if (r & 1) {
          if (c.pc == 0) return;
          BRANCH_TO(c.pc);
          pc = npc;
          npc = pc + 4;
          WATCH_POINT();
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
        // The watch point before the displaced word, as after a system
        // call.
        if (__builtin_expect(count >= watch_left, 0)) goto watch_then_hooked_word;
        ++count;
        goto* k_op_table[op_of(w)];
      }
      case funct_mfhi: R[rd_of(w)] = c.hi; break;
      case funct_mthi: c.hi = R[rs_of(w)]; break;
      case funct_mflo: R[rd_of(w)] = c.lo; break;
      case funct_mtlo: c.lo = R[rs_of(w)]; break;
      case funct_mult: {
        i64 p = static_cast<i64>(static_cast<i32>(R[rs_of(w)])) * static_cast<i32>(R[rt_of(w)]);
        c.hi = static_cast<u32>(static_cast<u64>(p) >> 32);
        c.lo = static_cast<u32>(p);
        break;
      }
      case funct_multu: {
        u64 p = static_cast<u64>(R[rs_of(w)]) * R[rt_of(w)];
        c.hi = static_cast<u32>(p >> 32);
        c.lo = static_cast<u32>(p);
        break;
      }
      case funct_div: {
        i32 n = static_cast<i32>(R[rs_of(w)]), d = static_cast<i32>(R[rt_of(w)]);
        if (d == 0) {
          c.lo = n >= 0 ? 0xFFFFFFFFu : 1u;
          c.hi = R[rs_of(w)];
        } else if (R[rs_of(w)] == 0x80000000u && d == -1) {
          c.lo = 0x80000000u;
          c.hi = 0xFFFFFFFFu;
        } else {
          c.lo = static_cast<u32>(n / d);
          c.hi = static_cast<u32>(n % d);
        }
        break;
      }
      case funct_divu: {
        u32 n = R[rs_of(w)], d = R[rt_of(w)];
        if (d == 0) {
          c.lo = n < 0x10000u ? 0xFFFFu : 0xFFFFFFFFu;
          c.hi = n;
        } else {
          c.lo = n / d;
          c.hi = n % d;
        }
        break;
      }
      case funct_add:  // no overflow trap
      case funct_addu: R[rd_of(w)] = R[rs_of(w)] + R[rt_of(w)]; break;
      case funct_subu: R[rd_of(w)] = R[rs_of(w)] - R[rt_of(w)]; break;
      case funct_and: R[rd_of(w)] = R[rs_of(w)] & R[rt_of(w)]; break;
      case funct_or: R[rd_of(w)] = R[rs_of(w)] | R[rt_of(w)]; break;
      case funct_xor: R[rd_of(w)] = R[rs_of(w)] ^ R[rt_of(w)]; break;
      case funct_nor: R[rd_of(w)] = ~(R[rs_of(w)] | R[rt_of(w)]); break;
      case funct_slt:
        R[rd_of(w)] = static_cast<i32>(R[rs_of(w)]) < static_cast<i32>(R[rt_of(w)]) ? 1u : 0u;
        break;
      case funct_sltu: R[rd_of(w)] = R[rs_of(w)] < R[rt_of(w)] ? 1u : 0u; break;
      default: break;  // the encodings the game never relies on: no-ops
    }
    NEXT();
  do_regimm : {
    bool cond =
        (rt_of(w) & regimm_ge_bit) ? static_cast<i32>(R[rs_of(w)]) >= 0 : static_cast<i32>(R[rs_of(w)]) < 0;
    if (cond) {
      if (rt_of(w) & regimm_link_bit) R[31] = guest_of(ip) + 8;
      BRANCH_TO(branch_target(guest_of(ip), w));
      WATCH_POINT();
    } else if (rt_of(w) & regimm_likely_bit) {
      SKIP_DELAY_SLOT();
    }
    NEXT();
  }
  do_j:
    BRANCH_TO(jump_target(guest_of(ip) + 4, w));
    WATCH_POINT();
    NEXT();
  do_jal:
    R[31] = guest_of(ip) + 8;
    BRANCH_TO(jump_target(guest_of(ip) + 4, w));
    WATCH_POINT();
    NEXT();
  do_branch : {  // the eight of the branch row and the branch-likely row
    bool cond;
    switch (op_of(w) & op_branch_cond_mask) {
      case op_beq& op_branch_cond_mask: cond = R[rs_of(w)] == R[rt_of(w)]; break;
      case op_bne& op_branch_cond_mask: cond = R[rs_of(w)] != R[rt_of(w)]; break;
      case op_blez& op_branch_cond_mask: cond = static_cast<i32>(R[rs_of(w)]) <= 0; break;
      default: cond = static_cast<i32>(R[rs_of(w)]) > 0; break;  // op_bgtz
    }
    if (cond) {
      BRANCH_TO(branch_target(guest_of(ip), w));
      WATCH_POINT();
    } else if (w & op_field(op_likely_bit)) {  // likely: skip the delay slot
      SKIP_DELAY_SLOT();
    }
    NEXT();
  }
  do_addiu:
    R[rt_of(w)] = R[rs_of(w)] + simm16_of(w);
    NEXT();
  do_slti:
    R[rt_of(w)] = static_cast<i32>(R[rs_of(w)]) < static_cast<i32>(simm16_of(w)) ? 1u : 0u;
    NEXT();
  do_sltiu:
    R[rt_of(w)] = R[rs_of(w)] < simm16_of(w) ? 1u : 0u;
    NEXT();
  do_andi:
    R[rt_of(w)] = R[rs_of(w)] & imm16_of(w);
    NEXT();
  do_ori:
    R[rt_of(w)] = R[rs_of(w)] | imm16_of(w);
    NEXT();
  do_xori:
    R[rt_of(w)] = R[rs_of(w)] ^ imm16_of(w);
    NEXT();
  do_lui:
    R[rt_of(w)] = imm16_of(w) << 16;
    NEXT();
  do_cop1 : {
    switch (rs_of(w)) {
      case cop1_rs_mf: R[rt_of(w)] = F[fs_of(w)]; break;
      case cop1_rs_mt: F[fs_of(w)] = R[rt_of(w)]; break;
      case cop1_fmt_s: {
        const u32 ft = ft_of(w), fs = fs_of(w), fd = fd_of(w);
        switch (funct_of(w)) {
          case cop1_funct_add: F[fd] = as_u(as_f(F[fs]) + as_f(F[ft])); break;
          case cop1_funct_sub: F[fd] = as_u(as_f(F[fs]) - as_f(F[ft])); break;
          case cop1_funct_mul: F[fd] = as_u(as_f(F[fs]) * as_f(F[ft])); break;
          case cop1_funct_div: F[fd] = as_u(as_f(F[fs]) / as_f(F[ft])); break;
          case cop1_funct_mov: F[fd] = F[fs]; break;
          case cop1_funct_neg: F[fd] = F[fs] ^ 0x80000000u; break;
          case cop1_funct_trunc_w: F[fd] = trunc_w_s(as_f(F[fs])); break;
          default: break;
        }
        break;
      }
      case cop1_fmt_w: {  // CVT.S.W, whatever the funct
        const u32 fs = fs_of(w), fd = fd_of(w);
        F[fd] = as_u(static_cast<float>(static_cast<i32>(F[fs])));
        break;
      }
      default: break;
    }
    NEXT();
  }
  do_special3:  // console extensions
    switch (funct_of(w)) {
      case special3_ext: {
        u32 pos = shamt_of(w), msbd = rd_of(w);
        if (msbd == 31)
          R[rt_of(w)] = R[rs_of(w)];
        else
          R[rt_of(w)] = (R[rs_of(w)] >> pos) & ((1u << (msbd + 1)) - 1u);
        break;
      }
      case special3_ins: {
        u32 lsb = shamt_of(w), msb = rd_of(w);
        if (msb < lsb) {
          R[rt_of(w)] = R[rs_of(w)];
        } else {
          u32 size = msb - lsb + 1;
          if (size >= 32) {
            R[rt_of(w)] = R[rs_of(w)];
          } else {
            u32 mask = ((1u << size) - 1u) << lsb;
            R[rt_of(w)] = (R[rt_of(w)] & ~mask) | ((R[rs_of(w)] << lsb) & mask);
          }
        }
        break;
      }
      case special3_bshfl:
        if (shamt_of(w) == bshfl_seb)
          R[rd_of(w)] = static_cast<u32>(static_cast<i32>(static_cast<i8>(R[rt_of(w)])));
        else if (shamt_of(w) == bshfl_seh)
          R[rd_of(w)] = static_cast<u32>(static_cast<i32>(static_cast<i16>(R[rt_of(w)])));
        break;
      default: break;
    }
    NEXT();
  do_lb : {
    DATA_PTR(p, R[rs_of(w)] + simm16_of(w), 1);
    R[rt_of(w)] = static_cast<u32>(static_cast<i32>(static_cast<i8>(*p)));
    NEXT();
  }
  do_lh : {
    DATA_PTR(p, R[rs_of(w)] + simm16_of(w), 2);
    R[rt_of(w)] = static_cast<u32>(static_cast<i32>(static_cast<i16>(klvr::load_le16(p))));
    NEXT();
  }
  do_lw : {
    DATA_PTR(p, R[rs_of(w)] + simm16_of(w), 4);
    R[rt_of(w)] = klvr::load_le32(p);
    NEXT();
  }
  do_lbu : {
    DATA_PTR(p, R[rs_of(w)] + simm16_of(w), 1);
    R[rt_of(w)] = *p;
    NEXT();
  }
  do_lhu : {
    DATA_PTR(p, R[rs_of(w)] + simm16_of(w), 2);
    R[rt_of(w)] = klvr::load_le16(p);
    NEXT();
  }
  do_sb : {
    DATA_PTR(p, R[rs_of(w)] + simm16_of(w), 1);
    *p = static_cast<u8>(R[rt_of(w)]);
    NEXT();
  }
  do_sh : {
    DATA_PTR(p, R[rs_of(w)] + simm16_of(w), 2);
    klvr::store_le16(p, static_cast<u16>(R[rt_of(w)]));
    NEXT();
  }
  do_sw : {
    DATA_PTR(p, R[rs_of(w)] + simm16_of(w), 4);
    klvr::store_le32(p, R[rt_of(w)]);
    NEXT();
  }
  // The partial-word forms (little-endian): each touches the bytes of the
  // aligned word holding the address from that byte up (right) or down to
  // it (left), and keeps the rest of the register or of memory; a left form
  // at a + 3 and a right form at a make one word at any address a.
  do_lwl : {
    u32 a = R[rs_of(w)] + simm16_of(w);
    DATA_PTR(p, a & ~3u, 4);
    u32 s = 8 * (a & 3);
    R[rt_of(w)] = (R[rt_of(w)] & (0x00FFFFFFu >> s)) | (klvr::load_le32(p) << (24 - s));
    NEXT();
  }
  do_lwr : {
    u32 a = R[rs_of(w)] + simm16_of(w);
    DATA_PTR(p, a & ~3u, 4);
    u32 s = 8 * (a & 3);
    R[rt_of(w)] = (R[rt_of(w)] & ~(0xFFFFFFFFu >> s)) | (klvr::load_le32(p) >> s);
    NEXT();
  }
  do_swl : {
    u32 a = R[rs_of(w)] + simm16_of(w);
    DATA_PTR(p, a & ~3u, 4);
    u32 s = 8 * (a & 3);
    klvr::store_le32(p, (klvr::load_le32(p) & (0xFFFFFF00u << s)) | (R[rt_of(w)] >> (24 - s)));
    NEXT();
  }
  do_swr : {
    u32 a = R[rs_of(w)] + simm16_of(w);
    DATA_PTR(p, a & ~3u, 4);
    u32 s = 8 * (a & 3);
    klvr::store_le32(p, (klvr::load_le32(p) & ~(0xFFFFFFFFu << s)) | (R[rt_of(w)] << s));
    NEXT();
  }
  do_lwc1 : {
    DATA_PTR(p, R[rs_of(w)] + simm16_of(w), 4);
    F[ft_of(w)] = klvr::load_le32(p);
    NEXT();
  }
  do_swc1 : {
    DATA_PTR(p, R[rs_of(w)] + simm16_of(w), 4);
    klvr::store_le32(p, F[ft_of(w)]);
    NEXT();
  }
  do_unknown : {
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
    c.insn_count += count;
    count = 0;
    mips_report_unknown(c, w);
    REFRESH_WATCH();
    WATCH_POINT();
    NEXT();
  }
  do_nop:
    NEXT();
  // The watch point: the count handed over, the limit and the stop check
  // asked; the run goes on where it stood (a branch's delay slot next).
  watch:
    c.insn_count += count;
    count = 0;
    c.pc = guest_of(ip);
    if (mips_watch_point(c)) return;
    REFRESH_WATCH();
    NEXT();
  watch_then_hooked_word:
    c.insn_count += count;
    count = 0;
    if (mips_watch_point(c)) return;  // pc is the hooked address
    REFRESH_WATCH();
    ++count;
    goto* k_op_table[op_of(w)];
  }
  c.insn_count += count;
  return;

fault:
  c.insn_count += count;
  mips_fault(bad_addr, ip ? guest_of(ip) : c.pc, bad_what);
  c.pc = ip ? guest_of(ip) : c.pc;
#undef DATA_PTR
#undef REFRESH_WATCH
#undef WATCH_POINT
#undef BRANCH_TO
#undef SKIP_DELAY_SLOT
#undef NEXT
}

}  // namespace

#undef MIPS_HANDLERS

void mips_execute(MIPS_machine& c) {
  if (c.run_depth >= mips_max_run_depth) {
    c.reached_zero = 0;
    mips_fault(c.pc, c.pc, "guest runs nested too deep");
    return;
  }
  ++c.run_depth;
  execute<true>(c);
  --c.run_depth;
}

// The same loop without the address checks, for measuring what they cost.
// Never used to run a program.
void mips_execute_unchecked_for_bench(MIPS_machine& c) { execute<false>(c); }
