// ogg-tone OUT.ogg SECONDS:HZ [SECONDS:HZ ...]: writes tone segments as an
// Ogg Vorbis file (48000 Hz stereo).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/ogg-tone/ogg_tone.h"

// Parses all the segment arguments first, then encodes their samples in memory and writes the
// result out; exit status 2 means bad arguments, 1 a failed encode or write.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: ogg-tone OUT.ogg SECONDS:HZ [SECONDS:HZ ...]\n");
    return 2;
  }
  std::vector<tone_segment> segments;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    const size_t colon = a.find(':');
    char* end1 = nullptr;
    char* end2 = nullptr;
    tone_segment s{};
    if (colon != std::string::npos) {
      s.seconds = std::strtod(a.c_str(), &end1);
      s.hz = std::strtod(a.c_str() + colon + 1, &end2);
    }
    // Both numbers must end where expected: for "0.5:440" end1 stops at the colon (index 3) and
    // end2 at the terminating zero. The colon test comes first because end2 is still null without
    // one.
    if (colon == std::string::npos || end1 != a.c_str() + colon || *end2 != 0 || s.seconds <= 0) {
      std::fprintf(stderr, "ogg-tone: bad segment \"%s\"\n", argv[i]);
      return 2;
    }
    segments.push_back(s);
  }
  std::vector<u8> out;
  if (!ogg_encode_stereo(tone_pcm(segments), out)) {
    std::fprintf(stderr, "ogg-tone: the encoder failed\n");
    return 1;
  }
  // Opened only after encoding succeeds, since "wb" truncates an existing file.
  FILE* f = std::fopen(argv[1], "wb");
  // The fclose result counts too, as buffered bytes may fail to reach the disk only then.
  if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "ogg-tone: cannot write \"%s\"\n", argv[1]);
    return 1;
  }
  return 0;
}
