// The argument helpers of the system-call handlers.
#include "emu/hle/syscall_args.h"

#include <cstdio>
#include <cstring>

#include "emu/hle/syscalls.h"
#include "klvr/log.h"

namespace {

// Where argument i (8 or more) lies on the caller's stack.
guest_addr stack_arg_addr(u32 i) { return mips_cpu.gpr[MIPS_SP] + 4 * (i - 8); }

}  // namespace

u32 arg(u32 i) {
  if (i < 8) return mips_cpu.gpr[MIPS_A0 + i];
  const u8* p = guest_span(stack_arg_addr(i), 4);
  return p ? klvr::load_le32(p) : 0;
}

f32 farg() {
  f32 f;
  const u32 bits = mips_cpu.fpr[12];
  // Copies the register's bits unchanged; a cast would convert the integer's value instead.
  std::memcpy(&f, &bits, 4);
  return f;
}

void set_f0(f32 f) { std::memcpy(&mips_cpu.fpr[0], &f, 4); }

u8* arg_check::operator()(guest_addr a, u64 len) {
  // The length is compared in 64 bits before it is narrowed; otherwise 0x100000010 would be
  // checked as 16 bytes.
  u8* h = len <= guest_ram_size ? guest_span(a, static_cast<u32>(len)) : nullptr;
  if (h) charge_bytes(len);
  // Only the first bad pointer of a call is logged; later ones still give nullptr.
  if (!h && !failed) {
    failed = true;
    log_warning_once(
        "%s (system call %u): %llu bytes at guest address %08X leave guest memory (pc %08X); "
        "call ignored",
        syscall_name(call), call, static_cast<unsigned long long>(len), a, mips_cpu.pc);
  }
  return h;
}

const char* arg_check::str(guest_addr a) {
  // The search is charged whether or not it finds a terminator, so no charge_bytes is needed here.
  if (charged_strlen(a) >= 0) return reinterpret_cast<const char*>(guest_ptr(a));
  if (!failed) {
    failed = true;
    log_warning_once(
        "%s (system call %u): no string inside guest memory at guest address %08X (pc %08X); "
        "call ignored",
        syscall_name(call), call, a, mips_cpu.pc);
  }
  return nullptr;
}

bool arg_check::word(u32 i, u32& v) {
  if (i < 8) {
    v = mips_cpu.gpr[MIPS_A0 + i];
    return true;
  }
  // Goes through the checked operator, so a bad stack word also sets failed and ok() turns false;
  // v is then 0.
  const u8* p = (*this)(stack_arg_addr(i), 4);
  v = p ? klvr::load_le32(p) : 0;
  return p != nullptr;
}
