// Feeds arbitrary bytes to the BMP and PNG decoders. The first byte picks
// the decoder (bit 0) and the decode mode (bit 1); the rest is the file.
#include <cstdio>
#include <cstdlib>

#include "ui/image.h"
#include "ui/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, unsigned long size) {
  if (size < 1) return 0;
  const int mode = (data[0] >> 1) & 1;
  const unsigned char* file = data + 1;
  const unsigned long n = size - 1;
  image_data* img = nullptr;
  if (data[0] & 1) {
    img = decode_png_memory(file, n, mode);
  } else if (n > 0) {
    std::FILE* f = fmemopen(const_cast<unsigned char*>(file), n, "rb");
    if (!f) return 0;
    img = decode_bmp(f, mode);
    std::fclose(f);
  }
  if (img) {
    // Touch every byte: reads past the buffer show up in the sanitizer.
    unsigned sum = 0;
    for (unsigned long long i = 0; i < img->stride * static_cast<unsigned long long>(img->height); ++i)
      sum += img->pixels[i];
    if (sum == 0xFFFFFFFFu) std::abort();
    free_image(img);
  }
  return 0;
}
