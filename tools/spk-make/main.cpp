// spk-make: makes ".spk" sound banks of VAG sounds, and the tones for them.
//
//   spk-make [--count N] [--cut N] OUT.spk SOUND...
//   spk-make tone HZ SAMPLES AMPLITUDE OUT.raw
//
// A SOUND is a VAG file (as vag-encode writes it) with its table fields:
// "FILE[,priority=P][,paired][,scale=S][,volume=V][,loop]" (volume 4096
// unless given). --count writes N as the sound count whatever the sounds
// (a bank that claims more than it holds) and --cut keeps only the first N
// bytes of the bank: the damaged banks of the failure tests. The second
// form writes a sine tone of SAMPLES mono signed 16-bit little-endian
// samples at 48000 Hz, the input of vag-encode.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "klvr/le.h"
#include "tools/spk-make/spk_make.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: spk-make [--count N] [--cut N] OUT.spk FILE[,priority=P][,paired][,scale=S]"
               "[,volume=V][,loop]...\n"
               "       spk-make tone HZ SAMPLES AMPLITUDE OUT.raw\n");
  return 2;
}

bool parse_u32(const char* s, u32& out) {
  char* end = nullptr;
  const unsigned long v = std::strtoul(s, &end, 0);
  if (!*s || *end || v > 0xFFFFFFFFul) return false;
  out = static_cast<u32>(v);
  return true;
}

bool read_file(const std::string& path, std::vector<u8>& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  u8 buf[65536];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + got);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool write_file(const std::string& path, const std::vector<u8>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

int tone(int argc, char** argv) {
  if (argc != 6) return usage();
  char* end = nullptr;
  const double hz = std::strtod(argv[2], &end);
  u32 count, amplitude;
  if (*end || hz <= 0 || !parse_u32(argv[3], count) || !parse_u32(argv[4], amplitude) || amplitude > 32767)
    return usage();
  const std::vector<i16> pcm = spk_tone_samples(hz, count, 48000, static_cast<i16>(amplitude));
  std::vector<u8> raw(pcm.size() * 2);
  for (size_t i = 0; i < pcm.size(); ++i) klvr::store_le16(raw.data() + 2 * i, static_cast<u16>(pcm[i]));
  if (!write_file(argv[5], raw)) {
    std::fprintf(stderr, "spk-make: cannot write %s\n", argv[5]);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "tone") return tone(argc, argv);
  bool set_count = false, cut = false;
  u32 count = 0, cut_at = 0;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--count" && i + 1 < argc) {
      if (!parse_u32(argv[++i], count)) return usage();
      set_count = true;
    } else if (a == "--cut" && i + 1 < argc) {
      if (!parse_u32(argv[++i], cut_at)) return usage();
      cut = true;
    } else if (!a.empty() && a[0] == '-') {
      return usage();
    } else {
      args.push_back(a);
    }
  }
  if (args.empty()) return usage();
  std::vector<spk_sound> sounds;
  for (size_t i = 1; i < args.size(); ++i) {
    spk_sound s;
    std::string file;
    if (!spk_parse_sound_arg(args[i], file, s)) {
      std::fprintf(stderr, "spk-make: bad sound \"%s\"\n", args[i].c_str());
      return 2;
    }
    if (!read_file(file, s.vag) || s.vag.size() < 48) {
      std::fprintf(stderr, "spk-make: %s is no VAG file\n", file.c_str());
      return 1;
    }
    sounds.push_back(std::move(s));
  }
  std::vector<u8> bank = spk_make(sounds);
  if (set_count) klvr::store_le32(bank.data() + 8, count);
  if (cut && cut_at < bank.size()) bank.resize(cut_at);
  if (!write_file(args[0], bank)) {
    std::fprintf(stderr, "spk-make: cannot write %s\n", args[0].c_str());
    return 1;
  }
  return 0;
}
