// Every control instruction with every kind of delay-slot word, placed at
// the start of RAM, in its last words, with a target just outside RAM, and
// in the delay slot of a jump to address 0. Wherever the instruction
// pointer would leave RAM the run must end on a guest fault with its
// "ERROR: " line; everywhere else it ends cleanly. Meant to run clean under
// the sanitizer build too: a run that fetched host memory past the guest
// block shows up there.
#include <cstdio>
#include <string>
#include <vector>

#include "emu/cpu_fixture.h"
#include "support/stdout_capture.h"

namespace {

// A control instruction. "T" in the text stands for the target; r4 decides
// the condition, r6 holds the target of the register jumps.
struct control {
  const char* name;
  const char* text;
  bool conditional;  // has a not-taken form
  bool likely;
  bool links;    // writes r31 when taken
  bool to_zero;  // the target is always address 0
  u32 r4_taken, r4_not_taken;
};

constexpr u32 minus1 = 0xFFFFFFFFu;

const control k_controls[] = {
    {"beq", "beq r4, r0, T", true, false, false, false, 0, 1},
    {"bne", "bne r4, r0, T", true, false, false, false, 1, 0},
    {"blez", "blez r4, T", true, false, false, false, 0, 1},
    {"bgtz", "bgtz r4, T", true, false, false, false, 1, 0},
    {"beql", "beql r4, r0, T", true, true, false, false, 0, 1},
    {"bnel", "bnel r4, r0, T", true, true, false, false, 1, 0},
    {"blezl", "blezl r4, T", true, true, false, false, 0, 1},
    {"bgtzl", "bgtzl r4, T", true, true, false, false, 1, 0},
    {"bltz", "bltz r4, T", true, false, false, false, minus1, 1},
    {"bgez", "bgez r4, T", true, false, false, false, 0, minus1},
    {"bltzl", "bltzl r4, T", true, true, false, false, minus1, 1},
    {"bgezl", "bgezl r4, T", true, true, false, false, 0, minus1},
    {"bltzal", "bltzal r4, T", true, false, true, false, minus1, 1},
    {"bgezal", "bgezal r4, T", true, false, true, false, 0, minus1},
    {"bltzall", "bltzall r4, T", true, true, true, false, minus1, 1},
    {"bgezall", "bgezall r4, T", true, true, true, false, 0, minus1},
    {"j", "j T", false, false, false, false, 0, 0},
    {"jal", "jal T", false, false, true, false, 0, 0},
    {"jr", "jr r6", false, false, false, false, 0, 0},
    {"jalr", "jalr r6", false, false, true, false, 0, 0},
    {"jr_zero", "jr r0", false, false, false, true, 0, 0},
    {"jalr_zero", "jalr r0", false, false, true, true, 0, 0},
};

enum class slot_kind { plain, taken_branch, likely_not_taken, jump_to_zero, syscall, hook };

struct slot_form {
  const char* name;
  slot_kind kind;
  const char* text;  // "L" stands for the slot's own landing place
};

const slot_form k_slots[] = {
    {"plain", slot_kind::plain, "addiu r9, r9, 1"},
    {"taken_branch", slot_kind::taken_branch, "beq r0, r0, L"},
    {"likely_not_taken", slot_kind::likely_not_taken, "bnel r0, r0, L"},
    {"jump_to_zero", slot_kind::jump_to_zero, "jr r0"},
    {"syscall", slot_kind::syscall, "syscall 7"},
    {"hook_break", slot_kind::hook, "addiu r9, r9, 2"},  // replaced by a hook's BREAK
};

// Where the control instruction stands and where it leads.
struct placement {
  const char* name;
  guest_addr at;      // the control instruction
  guest_addr target;  // its branch or jump target
  guest_addr land;    // where a control instruction in its delay slot leads
};

const placement k_places[] = {
    {"start_of_ram", guest_ram_start, guest_ram_start + 0x100, guest_ram_start + 0x200},
    {"second_last_word", guest_ram_end - 8, guest_ram_end - 0x200, guest_ram_end - 0x300},
    {"last_word", guest_ram_end - 4, guest_ram_end - 0x200, guest_ram_end - 0x300},
    {"target_past_the_end", guest_ram_end - 0x100, guest_ram_end, guest_ram_end - 0x300},
    {"target_below_the_start", guest_ram_start, guest_ram_start - 4, guest_ram_start + 0x200},
};

constexpr guest_addr k_end = 0;  // "the end": a jump to address 0

bool in_ram(guest_addr a) { return a - guest_ram_start < guest_ram_size; }

// The outcome the end-of-RAM rule asks for. The landing places (targets,
// the word after the delay slot) hold a short run of no-ops and jumps to
// 0, so from any of them the run ends cleanly.
bool expect_fault(const placement& p, const control& c, bool taken, slot_kind slot) {
  const guest_addr fall = p.at + 8;
  const guest_addr target = c.to_zero ? k_end : p.target;
  const guest_addr next = taken ? target : fall;
  auto leaves = [](guest_addr a) { return a != k_end && !in_ram(a); };
  if (!in_ram(p.at + 4)) return true;  // the delay slot or the skip leaves RAM
  if (taken && leaves(target)) return true;
  if (c.likely && !taken) return leaves(fall);
  switch (slot) {
    case slot_kind::plain:
    case slot_kind::taken_branch:
    case slot_kind::jump_to_zero: return leaves(next);                       // one more word at next
    case slot_kind::likely_not_taken: return next == k_end || leaves(next);  // skips next
    case slot_kind::syscall: {                                               // goes on at r31 at once
      const guest_addr ra = c.links && taken ? fall : 0;
      return ra != 0 && leaves(ra);
    }
    case slot_kind::hook: return leaves(fall);  // the displaced word, then the hooked word's successor
  }
  return false;
}

std::string hex(u32 v) {
  char b[16];
  std::snprintf(b, sizeof b, "$%08X", v);
  return b;
}

std::string with(std::string text, char mark, guest_addr value) {
  const size_t at = text.find(mark);
  if (at != std::string::npos) text.replace(at, 1, hex(value));
  return text;
}

void put(guest_addr at, const std::string& text) {
  ASSERT_TRUE(guest_range_ok(at, 4)) << text;
  ASSERT_EQ(mips_assemble(mips_cpu, text.c_str(), mips_code_ptr{at, guest_ptr(at)}), 4) << text;
}

// A landing place that ends the run whichever of its first two words is
// entered.
void put_landing(guest_addr at) {
  if (!in_ram(at) || !in_ram(at + 8)) return;
  put(at, "noop");
  put(at + 4, "jr r0");
  put(at + 8, "noop");
}

int plain_syscall(MIPS_machine&, u32) { return 0; }
int quiet_hook() { return 0; }

void plant_hook(guest_addr at) {
  mips_hook h{at, 0, -1, quiet_hook, mips_cpu.next_hook_index++, klvr::load_le32(guest_ptr(at))};
  mips_cpu.hooks.push_back(h);
  klvr::store_le32(guest_ptr(at), hook_break_word(h.index));
}

void record_break0() {}

struct run_result {
  bool faulted;
  std::string out;
};

// Runs from `start` as a call (r31 = 0) with r4 and r6 set.
run_result run_from(guest_addr start, u32 r4, u32 r6) {
  mips_set_reg(4, r4);
  mips_set_reg(6, r6);
  test_output::stdout_capture printed;
  mips_call(start);
  return {mips_faulted(), printed.take()};
}

void fresh() {
  fresh_cpu();
  mips_set_syscall_handler(plain_syscall);
  mips_set_break0_handler(record_break0);
}

void check(const run_result& r, bool fault, const std::string& what) {
  if (fault) {
    EXPECT_TRUE(r.faulted) << what << "\n" << r.out;
    EXPECT_NE(r.out.find("ERROR: "), std::string::npos) << what << "\n" << r.out;
  } else {
    EXPECT_FALSE(r.faulted) << what << "\n" << r.out;
    EXPECT_EQ(r.out.find("ERROR: "), std::string::npos) << what << "\n" << r.out;
    EXPECT_TRUE(mips_cpu.reached_zero || mips_get_reg(MIPS_PC) == 0) << what;
  }
}

TEST(ControlEdges, EveryControlWithEveryDelaySlotAtTheEdgesOfRam) {
  int cases = 0;
  for (const placement& p : k_places) {
    for (const control& c : k_controls) {
      if (c.to_zero && !in_ram(p.target)) continue;  // its target is 0 wherever it stands
      for (int t = c.conditional ? 0 : 1; t < 2; ++t) {
        const bool taken = t == 1;
        for (const slot_form& s : k_slots) {
          const bool slot_fits = in_ram(p.at + 4);
          if (!slot_fits && &s != &k_slots[0]) continue;  // one row for the last word
          fresh();
          put_landing(p.target);
          put_landing(p.at + 8);
          put_landing(p.land);
          put(p.at, with(c.text, 'T', p.target));
          if (slot_fits) {
            put(p.at + 4, with(s.text, 'L', p.land));
            if (s.kind == slot_kind::hook) plant_hook(p.at + 4);
          }
          const std::string what = std::string(p.name) + " " + c.name + (taken ? " taken" : " not taken") +
                                   ", delay slot " + (slot_fits ? s.name : "past the end");
          check(run_from(p.at, taken ? c.r4_taken : c.r4_not_taken, p.target),
                expect_fault(p, c, taken, s.kind), what);
          ++cases;
        }
      }
    }
  }
  EXPECT_GT(cases, 500);
}

// The control instruction itself in the delay slot of a jump to 0: the jump
// to 0 ends the run after it, and a skip over the end is a fault.
TEST(ControlEdges, EveryControlInTheDelaySlotOfAJumpToZero) {
  const guest_addr places[] = {guest_ram_start, guest_ram_end - 8};
  for (const guest_addr at : places) {
    for (const control& c : k_controls) {
      for (int t = c.conditional ? 0 : 1; t < 2; ++t) {
        const bool taken = t == 1;
        fresh();
        const guest_addr target = at == guest_ram_start ? guest_ram_start + 0x100 : guest_ram_end - 0x200;
        put_landing(target);
        put(at, "jr r0");
        put(at + 4, with(c.text, 'T', target));
        const std::string what = hex(at) + " jr r0, then " + c.name + (taken ? " taken" : " not taken");
        check(run_from(at, taken ? c.r4_taken : c.r4_not_taken, target), c.likely && !taken, what);
      }
    }
  }
}

}  // namespace
