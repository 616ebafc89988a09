#include "shell/menu_model/model_text.h"

#include <cstring>
#include <vector>

namespace {

// Bytes of the guest string at a up to its end marker (the marker
// included), or false when the marker does not lie inside a's region.
bool copy_uv(guest_addr a, std::vector<u8>& bytes) {
  const u32 room = guest_room(a);
  if (room < 2) return false;
  const u8* p = guest_ptr(a);
  for (u32 i = 0; i + 1 < room; ++i) {
    if (p[i] == 0xFF) {
      if (p[i + 1] == 0x00) {
        bytes.assign(p, p + i + 2);
        return true;
      }
      ++i;  // 0xFF escapes the next byte
    }
  }
  return false;
}

bool copy_zero_ended(guest_addr a, std::vector<u8>& bytes) {
  const i32 n = guest_strlen(a);
  if (n < 0) return false;
  const u8* p = guest_ptr(a);
  bytes.assign(p, p + n + 1);
  return true;
}

// The decoders of the game's text codes. Until the text-code conversion
// of the text library is linked here, printable ASCII bytes are taken as
// they are and every other code is left out.
void decode_uv(const u8* bytes, std::string& out) {
  out.clear();
  for (size_t i = 0; !(bytes[i] == 0xFF && bytes[i + 1] == 0x00); ++i) {
    if (bytes[i] == 0xFF) ++i;
    if (bytes[i] >= 0x20 && bytes[i] < 0x7F) out += static_cast<char>(bytes[i]);
  }
}

void decode_game_text(const u8* bytes, std::string& out, i32) {
  out.clear();
  for (size_t i = 0; bytes[i]; ++i)
    if (bytes[i] >= 0x20 && bytes[i] < 0x7F) out += static_cast<char>(bytes[i]);
}

}  // namespace

bool model_uv_text(guest_addr a, std::string& out) {
  out.clear();
  std::vector<u8> bytes;
  if (!copy_uv(a, bytes)) return false;
  decode_uv(bytes.data(), out);
  return true;
}

bool model_game_text(guest_addr a, std::string& out, i32 mode) {
  out.clear();
  std::vector<u8> bytes;
  if (!copy_zero_ended(a, bytes)) return false;
  decode_game_text(bytes.data(), out, mode);
  return true;
}
