// packmake: builds a data-pack file from its sub-files.
//
//   packmake [--plain] [--size N] OUT.bin PART...
//
// A PART is a file path, "fill:N:B" (N bytes of the value B) or "seq:N"
// (N bytes counting up from 0, modulo 256). The pack is a 128-byte header
// whose u32 at 8 + 8n is the offset of sub-file n counted from byte 128
// and whose u32 at 12 + 8n is its size (the other header bytes are 0),
// followed by the sub-files, each starting at a multiple of 16. At most 15
// sub-files fit the header. --plain writes the parts one after another
// with no header (files that are not packs); --size pads the output with
// zeros to at least N bytes (for packs larger than their buffer).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "klvr/le.h"
#include "klvr/types.h"

namespace {

int fail(const std::string& msg) {
  std::fprintf(stderr, "packmake: %s\n", msg.c_str());
  return 1;
}

bool parse_size(const char* s, u32& out) {
  char* end = nullptr;
  unsigned long v = std::strtoul(s, &end, 0);
  if (!*s || *end || v > 0x7FFFFFFFul) return false;
  out = static_cast<u32>(v);
  return true;
}

bool read_part(const std::string& part, std::vector<u8>& out) {
  if (part.rfind("fill:", 0) == 0) {
    const size_t colon = part.find(':', 5);
    if (colon == std::string::npos) return false;
    u32 n, b;
    if (!parse_size(part.substr(5, colon - 5).c_str(), n) || !parse_size(part.c_str() + colon + 1, b) ||
        b > 255)
      return false;
    out.assign(n, static_cast<u8>(b));
    return true;
  }
  if (part.rfind("seq:", 0) == 0) {
    u32 n;
    if (!parse_size(part.c_str() + 4, n)) return false;
    out.resize(n);
    for (u32 i = 0; i < n; ++i) out[i] = static_cast<u8>(i);
    return true;
  }
  FILE* f = std::fopen(part.c_str(), "rb");
  if (!f) return false;
  u8 buf[65536];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + got);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  bool plain = false;
  u32 min_size = 0;
  int i = 1;
  for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
    if (!std::strcmp(argv[i], "--plain")) {
      plain = true;
    } else if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
      if (!parse_size(argv[++i], min_size)) return fail("bad --size");
    } else {
      return fail(std::string("unknown option ") + argv[i]);
    }
  }
  if (argc - i < 2) return fail("usage: packmake [--plain] [--size N] OUT.bin PART...");
  const char* out_path = argv[i++];
  const int parts = argc - i;
  if (!plain && parts > 15) return fail("at most 15 sub-files fit the header");

  std::vector<u8> out(plain ? 0 : 128, 0);
  for (int k = 0; k < parts; ++k) {
    std::vector<u8> part;
    if (!read_part(argv[i + k], part)) return fail(std::string("cannot read part ") + argv[i + k]);
    if (!plain) {
      out.resize((out.size() + 15) & ~size_t{15}, 0);
      klvr::store_le32(&out[8 + 8 * k], static_cast<u32>(out.size() - 128));
      klvr::store_le32(&out[12 + 8 * k], static_cast<u32>(part.size()));
    }
    out.insert(out.end(), part.begin(), part.end());
  }
  if (out.size() < min_size) out.resize(min_size, 0);

  FILE* f = std::fopen(out_path, "wb");
  if (!f) return fail(std::string("cannot write ") + out_path);
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  ok = std::fclose(f) == 0 && ok;
  return ok ? 0 : fail("write failed");
}
