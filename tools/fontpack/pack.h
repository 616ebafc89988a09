// The GUI library's compressed font form, written: the 12-byte header
// (0x57 0xBC 0 0, four zero bytes, the size big-endian), then greedy LZ
// tokens (a tag below 0x80: tag + 1 literals; else (tag & 0x7F) + 3 bytes
// copied from distance d + 1, d in two bytes, low first); and the
// Base85-style text of the result (zero-padded to whole 32-bit words, each
// word little-endian, first character the lowest digit, digits from '#'
// with the backslash skipped).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fontpack {

inline std::vector<uint8_t> compress(const std::vector<uint8_t>& in) {
  std::vector<uint8_t> out = {0x57, 0xBC, 0, 0, 0, 0, 0, 0};
  uint32_t n = (uint32_t)in.size();
  for (int s = 24; s >= 0; s -= 8) out.push_back((uint8_t)(n >> s));
  const size_t kWindow = 65536, kMaxLen = 130, kChain = 48;
  std::vector<int64_t> head(1 << 16, -1), prev(in.size(), -1);
  auto hash = [&](size_t i) { return ((in[i] << 8) ^ (in[i + 1] << 4) ^ in[i + 2]) & 0xFFFF; };
  std::vector<uint8_t> lit;
  auto flush = [&]() {
    size_t at = 0;
    while (at < lit.size()) {
      size_t k = std::min<size_t>(128, lit.size() - at);
      out.push_back((uint8_t)(k - 1));
      out.insert(out.end(), lit.begin() + (long)at, lit.begin() + (long)(at + k));
      at += k;
    }
    lit.clear();
  };
  auto insert = [&](size_t i) {
    if (i + 2 >= in.size()) return;
    int h = hash(i);
    prev[i] = head[h];
    head[h] = (int64_t)i;
  };
  size_t i = 0;
  while (i < in.size()) {
    size_t best = 0, dist = 0;
    if (i + 2 < in.size()) {
      int64_t c = head[hash(i)];
      for (size_t steps = 0; c >= 0 && steps < kChain && i - (size_t)c <= kWindow;
           ++steps, c = prev[(size_t)c]) {
        size_t len = 0;
        while (len < kMaxLen && i + len < in.size() && in[(size_t)c + len] == in[i + len]) ++len;
        if (len > best) {
          best = len;
          dist = i - (size_t)c;
        }
      }
    }
    if (best >= 3) {
      flush();
      out.push_back((uint8_t)(0x80 | (best - 3)));
      out.push_back((uint8_t)((dist - 1) & 0xFF));
      out.push_back((uint8_t)((dist - 1) >> 8));
      for (size_t k = 0; k < best; ++k) insert(i + k);
      i += best;
    } else {
      lit.push_back(in[i]);
      insert(i);
      ++i;
    }
  }
  flush();
  return out;
}

inline std::string encode85(std::vector<uint8_t> data) {
  while (data.size() % 4) data.push_back(0);
  std::string out;
  for (size_t i = 0; i < data.size(); i += 4) {
    uint32_t w = (uint32_t)data[i] | ((uint32_t)data[i + 1] << 8) | ((uint32_t)data[i + 2] << 16) |
                 ((uint32_t)data[i + 3] << 24);
    for (int k = 0; k < 5; ++k) {
      unsigned d = w % 85;
      w /= 85;
      char c = (char)(d + 35);
      if (c >= '\\') ++c;
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace fontpack
