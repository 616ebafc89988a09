// theora-make OUT.ogv WIDTH HEIGHT FPS_NUM FPS_DEN Y:CB:CR:FRAMES... [tone SECONDS:HZ...]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/theora-make/theora_make.h"

// Reads the picture size, frame rate, colour runs and tone segments from the command line, has the
// movie built in memory and writes it out. The output file is opened only after encoding succeeds,
// so a failed encode leaves an existing file untouched.
int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: theora-make OUT W H FPS_NUM FPS_DEN Y:CB:CR:FRAMES... [tone S:HZ...]\n");
    return 2;
  }
  movie_spec desc;
  // Text that is no number becomes 0 here, which theora_make rejects for all four values.
  desc.width = std::atoi(argv[2]);
  desc.height = std::atoi(argv[3]);
  desc.fps_num = std::atoi(argv[4]);
  desc.fps_den = std::atoi(argv[5]);
  bool tone = false;
  // The word "tone" switches the meaning of every later argument from colour run to tone segment.
  for (int i = 6; i < argc; ++i) {
    if (std::strcmp(argv[i], "tone") == 0) {
      tone = true;
      continue;
    }
    if (tone) {
      double s = 0, hz = 0;
      if (std::sscanf(argv[i], "%lf:%lf", &s, &hz) != 2) return 2;
      desc.tone.push_back({s, hz});
    } else {
      int y, cb, cr, n;
      if (std::sscanf(argv[i], "%d:%d:%d:%d", &y, &cb, &cr, &n) != 4) return 2;
      desc.runs.push_back({static_cast<u8>(y), static_cast<u8>(cb), static_cast<u8>(cr), n});
    }
  }
  std::vector<u8> out;
  if (!theora_make(desc, out)) {
    std::fprintf(stderr, "theora-make: encoding failed\n");
    return 1;
  }
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f) return 1;
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // The close comes first in the test so that it happens even after a short write, and because
  // buffered data may fail only then.
  return (std::fclose(f) == 0 && ok) ? 0 : 1;
}
