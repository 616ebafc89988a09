// vag-encode [--rate HZ] [--loop SAMPLE] IN.raw OUT.vag
// IN.raw: mono signed 16-bit little-endian samples. OUT.vag: the 48-byte
// header (data size, sample rate) followed by the ADPCM blocks; a sample
// that does not loop ends with an end block.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "klvr/le.h"
#include "klvr/log.h"
#include "tools/vag-encode/vag_encode.h"

namespace {

// Returns 2 so that callers can return it straight from main; failures on files or on the loop
// start give 1.
int usage() {
  std::fprintf(stderr, "usage: vag-encode [--rate HZ] [--loop SAMPLE] IN.raw OUT.vag\n");
  return 2;
}

// strtol reports overflow only through errno, so errno is cleared first. Text with no digits or
// with trailing characters, such as "48k", is refused.
bool parse_long(const char* text, long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text, &end, 10);
  return errno == 0 && end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  vag_encode_options options;
  long rate = 48000;
  std::vector<const char*> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--rate" && i + 1 < argc) {
      // The upper bound keeps the later cast to u32 lossless.
      if (!parse_long(argv[++i], rate) || rate < 0 || rate > 0x7FFFFFFF) return usage();
    } else if (a == "--loop" && i + 1 < argc) {
      // Negative values are refused because -1 in the options stands for no loop.
      if (!parse_long(argv[++i], options.loop_start) || options.loop_start < 0) return usage();
    } else if (!a.empty() && a[0] == '-') {
      // An option given last without its value also ends up here.
      return usage();
    } else {
      files.push_back(argv[i]);
    }
  }
  if (files.size() != 2) return usage();

  std::FILE* in = std::fopen(files[0], "rb");
  if (!in) {
    log_error_to(stderr, "cannot open %s", files[0]);
    return 1;
  }
  std::vector<u8> raw;
  u8 chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof(chunk), in)) > 0) raw.insert(raw.end(), chunk, chunk + got);
  // The error flag has to be read before fclose, after which the stream is no longer valid.
  const bool read_error = std::ferror(in) != 0;
  std::fclose(in);
  if (read_error || raw.size() % 2 != 0) {
    log_error_to(stderr, "%s is not a whole number of 16-bit samples", files[0]);
    return 1;
  }
  std::vector<i16> samples(raw.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<i16>(klvr::load_le16(raw.data() + 2 * i));

  std::vector<u8> blocks;
  if (!vag_encode(samples.data(), samples.size(), options, blocks)) {
    log_error_to(stderr, "loop start %ld does not fit the sample", options.loop_start);
    return 1;
  }
  std::vector<u8> file;
  // The header needs the encoded size, end block included, so it is built after the blocks.
  vag_append_header(file, static_cast<u32>(blocks.size()), static_cast<u32>(rate));
  file.insert(file.end(), blocks.begin(), blocks.end());

  // The output is opened only after encoding succeeds, so bad input or a bad loop start leaves an
  // existing file untouched.
  std::FILE* out = std::fopen(files[1], "wb");
  if (!out) {
    log_error_to(stderr, "cannot create %s", files[1]);
    return 1;
  }
  const bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  // fclose comes first in the test so that it runs even after a short write; it can also fail
  // itself while flushing buffered data.
  if (std::fclose(out) != 0 || !ok) {
    log_error_to(stderr, "cannot write %s", files[1]);
    return 1;
  }
  return 0;
}
