/*
 * Every size and range check comes before the first write, with the sizes summed in 64 bits so
 * that huge header fields cannot wrap; only then are the image copied and its bss cleared.
 */
#include "emu/hle/module_image.h"

#include <cstring>

guest_addr place_module_image(const std::vector<u8>& file) {
  if (file.size() < 64) return 0;
  const guest_addr load = klvr::load_le32(&file[8]);
  const u64 size = 64ull + klvr::load_le32(&file[12]) + klvr::load_le32(&file[16]);
  const u64 bss = klvr::load_le32(&file[20]);
  if (size > file.size() || size + bss > guest_ram_size || load < guest_ram_start) return 0;
  u8* dst = guest_span(load, static_cast<u32>(size + bss));
  if (!dst) return 0;
  std::memcpy(dst, file.data(), static_cast<size_t>(size));
  std::memset(dst + size, 0, static_cast<size_t>(bss));
  return load + 64;
}
