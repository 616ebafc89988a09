#pragma once
// The two decoders behind `load_image`, reachable on their own so that the
// fuzzing harness can feed them memory.
#include <cstddef>
#include <cstdio>

#include "ui/image.h"

// Reads a BMP from an open file positioned anywhere; the file stays open.
image_data* decode_bmp(std::FILE* file, i32 mode);

// PNG through libpng's simplified interface, from a file or from memory.
image_data* decode_png_file(const char* path, i32 mode);
image_data* decode_png_memory(const void* data, std::size_t size, i32 mode);
