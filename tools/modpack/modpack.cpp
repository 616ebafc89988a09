// modpack: turns a linked little-endian MIPS ELF file into a module file.
//
//   modpack IN.elf OUT.bin
//
// The module file is the 64-byte header (load address at +8, text, data and
// bss sizes at +12, +16, +20, static-initializer list begin and end at +24
// and +28, equal) followed by the text and the data. The ELF's ".text"
// section must start 64 bytes after the load address; ".data" and ".bss"
// follow it. Gaps between the sections become part of the section before,
// filled with zeros, so data starts at text start + text size and bss at
// data start + data size, as the loader computes them.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "klvr/le.h"
#include "klvr/types.h"

namespace {

struct section {
  std::string name;
  u32 name_offset = 0;  // in the section-name string table
  u32 addr = 0;
  u32 offset = 0;
  u32 size = 0;
};

bool read_file(const char* path, std::vector<u8>& out) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  u8 buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

int fail(const char* msg) {
  std::fprintf(stderr, "modpack: %s\n", msg);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: modpack IN.elf OUT.bin");
  std::vector<u8> elf;
  if (!read_file(argv[1], elf)) return fail("cannot read the input file");
  if (elf.size() < 52 ||
      std::memcmp(elf.data(),
                  "\x7f"
                  "ELF",
                  4) != 0 ||
      elf[4] != 1 || elf[5] != 1)
    return fail("not a 32-bit little-endian ELF file");
  const u32 shoff = klvr::load_le32(&elf[32]);
  const u32 shentsize = klvr::load_le16(&elf[46]);
  const u32 shnum = klvr::load_le16(&elf[48]);
  const u32 shstrndx = klvr::load_le16(&elf[50]);
  if (shentsize < 40 || shstrndx >= shnum || shoff > elf.size() ||
      static_cast<u64>(shnum) * shentsize > elf.size() - shoff)
    return fail("bad section table");
  std::vector<section> secs(shnum);
  for (u32 i = 0; i < shnum; ++i) {
    const u8* h = &elf[shoff + i * shentsize];
    secs[i].addr = klvr::load_le32(h + 12);
    secs[i].offset = klvr::load_le32(h + 16);
    secs[i].size = klvr::load_le32(h + 20);
    secs[i].name_offset = klvr::load_le32(h);
  }
  const section& strs = secs[shstrndx];
  if (strs.offset > elf.size() || strs.size > elf.size() - strs.offset) return fail("bad string table");
  for (auto& s : secs) {
    const u32 off = s.name_offset;
    if (off >= strs.size) return fail("bad section name");
    const char* p = reinterpret_cast<const char*>(&elf[strs.offset + off]);
    s.name.assign(p, strnlen(p, strs.size - off));
  }
  auto find = [&](const char* n) -> const section* {
    for (auto& s : secs)
      if (s.name == n) return &s;
    return nullptr;
  };
  const section* text = find(".text");
  const section* data = find(".data");
  const section* bss = find(".bss");
  if (!text) return fail("no .text section");
  for (const section* s : {text, data}) {
    if (s && (s->offset > elf.size() || s->size > elf.size() - s->offset))
      return fail("section outside the file");
  }
  const u32 load = text->addr - 64;
  const u32 data_start = data ? data->addr : text->addr + text->size;
  if (data_start < text->addr + text->size) return fail(".data overlaps .text");
  const u32 text_size = data_start - text->addr;
  u32 data_size = data ? data->size : 0;
  u32 bss_size = 0;
  if (bss && bss->size) {
    if (bss->addr < data_start + data_size) return fail(".bss overlaps .data");
    data_size = bss->addr - data_start;
    bss_size = bss->size;
  }
  std::vector<u8> out(64 + static_cast<size_t>(text_size) + data_size, 0);
  klvr::store_le32(&out[8], load);
  klvr::store_le32(&out[12], text_size);
  klvr::store_le32(&out[16], data_size);
  klvr::store_le32(&out[20], bss_size);
  klvr::store_le32(&out[24], 0);
  klvr::store_le32(&out[28], 0);
  std::memcpy(&out[64], &elf[text->offset], text->size);
  if (data && data->size) std::memcpy(&out[64 + text_size], &elf[data->offset], data->size);
  FILE* f = std::fopen(argv[2], "wb");
  if (!f) return fail("cannot write the output file");
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok) return fail("write failed");
  return 0;
}
