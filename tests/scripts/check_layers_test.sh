#!/usr/bin/env bash
# The layer checker on a copy of the tree: clean as it is, and failing with
# the right line for each planted fault.
set -uo pipefail
src="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0

copy_tree() {
  mkdir -p "$work/tree"
  (cd "$src" && find base gui platform emu audio ui text shell overlays screens app desktop standins \
      \( -name '*.h' -o -name '*.cpp' -o -name '*.c' -o -name CMakeLists.txt \) -print0 |
    tar -cf - --null -T -) | tar -xf - -C "$work/tree"
  mkdir -p "$work/tree/scripts"
  cp "$src/scripts/plain-log-lines" "$work/tree/scripts/"
  cp "$src/scripts/file-writes" "$work/tree/scripts/"
}

# One copy serves every case: each plants its fault in a file and puts the
# file back afterwards.
plant() { cp "$work/tree/$1" "$work/saved"; }
unplant() { cp "$work/saved" "$work/tree/$1"; }

copy_tree
if ! out=$(bash "$src/scripts/check-layers" "$work/tree" 2>&1); then
  echo "FAIL: the unchanged tree does not pass:"; echo "$out"; fail=1
fi

# file | line appended | what the report must say
while IFS='|' read -r file line expect; do
  [ -n "$file" ] || continue
  plant "$file"
  printf '%s\n' "$line" >> "$work/tree/$file"
  if out=$(bash "$src/scripts/check-layers" "$work/tree" 2>&1); then
    echo "FAIL: $file with $line passes"; fail=1
  elif ! grep -q -- "$file:.*$expect" <<<"$out"; then
    echo "FAIL: $file with $line: no line with '$expect':"; echo "$out"; fail=1
  else
    echo "ok: $file with $line"
  fi
  unplant "$file"
done <<'ROWS'
emu/cpu/mips_cpu.cpp|#include "screens/game_screen.h"|up a layer
emu/hle/packs.cpp|#include "app/boot.h"|up a layer
emu/hle/hooks.cpp|#include "platform/platform.h"|to a peer
ui/widget.cpp|#include "emu/cpu/mips_cpu.h"|does not declare
audio/sas.cpp|#include "gui/nk.h"|does not declare
gui/nk_math.cpp|#include <SDL.h>|needs the package sdl2
emu/cpu/mips_cpu.cpp|#include "emu/gpu/vram.h"|reaches gpu (emu/gpu), up a layer from cpu inside emu
emu/game/game_states.h|#include "emu/hle/overlay.h"|reaches hle (emu/hle), up a layer from game facts inside emu
emu/gpu/raster/raster_poly.cpp|#include "emu/game/render_replace.h"|up a layer from gpu inside emu
emu/gpu/gpu.cpp|#include "emu/gte/gte_state.h"|reaches gte (emu/gte), to a peer from gpu inside emu
emu/hle/packs.cpp|void planted() { log_warning("pack %s missing", "x"); }|is a plain log line
text/text_codes.cpp|void planted() { log_error_flush("code %04X", 1u); }|is a plain log line
audio/sfx/se_program_map.cpp|void planted(const std::string& f, unsigned n) { log_warning_at(f, n, "row %u refused", n); }|names a line of a data file by itself
ROWS

# A guest-reachable call's line put back to a plain one, and a listed plain
# line that is gone from the code.
plant emu/hle/files.cpp
sed -i 's/log_line_once("Missing file/log_line("Missing file/' "$work/tree/emu/hle/files.cpp"
if out=$(bash "$src/scripts/check-layers" "$work/tree" 2>&1) ||
    ! grep -q 'emu/hle/files.cpp:[0-9]*: log_line("Missing file' <<<"$out"; then
  echo "FAIL: a plain line put back into a system call is not reported:"; echo "$out"; fail=1
else
  echo "ok: a plain line put back into a system call"
fi
unplant emu/hle/files.cpp

# A further plain line with a pair that is listed for other lines of its
# file: the dump functions' "%s", put into the disassembler every unknown
# word's report calls.
plant emu/cpu/disassembler.cpp
sed -i '/^void mips_disassemble(MIPS_machine& cpu, std::string& out, mips_code_ptr at) {$/a\  log_line("%s", out.c_str());' \
  "$work/tree/emu/cpu/disassembler.cpp"
if ! grep -q '^  log_line("%s", out.c_str());' "$work/tree/emu/cpu/disassembler.cpp"; then
  echo "FAIL: the line was not planted in mips_disassemble"; fail=1
elif out=$(bash "$src/scripts/check-layers" "$work/tree" 2>&1) ||
    ! grep -q 'emu/cpu/disassembler.cpp:[0-9]*: log_line("%s", ...) is a plain log line in 3 lines' <<<"$out"; then
  echo "FAIL: a second plain line with a listed pair is not reported:"; echo "$out"; fail=1
else
  echo "ok: a second plain line with a listed pair"
fi
unplant emu/cpu/disassembler.cpp

# A pair listed for more lines than the code has.
plant scripts/plain-log-lines
printf 'app/startup.cpp\tProgram ended.\tlisted twice\n' >> "$work/tree/scripts/plain-log-lines"
if out=$(bash "$src/scripts/check-layers" "$work/tree" 2>&1) ||
    ! grep -q '"app/startup.cpp: Program ended." is listed 2 times and stands in 1' <<<"$out"; then
  echo "FAIL: a pair listed for more lines than the code has is not reported:"; echo "$out"; fail=1
else
  echo "ok: a pair listed for more lines than the code has"
fi
unplant scripts/plain-log-lines

plant scripts/plain-log-lines
printf 'emu/hle/files.cpp\tgone %%s\tno such line\n' >> "$work/tree/scripts/plain-log-lines"
if out=$(bash "$src/scripts/check-layers" "$work/tree" 2>&1) || ! grep -q 'gone %s" names no plain log line' <<<"$out"; then
  echo "FAIL: a listed line gone from the code is not reported:"; echo "$out"; fail=1
else
  echo "ok: a listed line gone from the code"
fi
unplant scripts/plain-log-lines

# A declared dependency that points up.
plant emu/CMakeLists.txt
sed -i 's/klvr_library(klvr_emu DEPS klvr_base)/klvr_library(klvr_emu DEPS klvr_base klvr_shell)/' "$work/tree/emu/CMakeLists.txt"
if out=$(bash "$src/scripts/check-layers" "$work/tree" 2>&1) || ! grep -q "klvr_emu declares klvr_shell" <<<"$out"; then
  echo "FAIL: an upward declared dependency is not reported:"; echo "$out"; fail=1
else
  echo "ok: upward declared dependency"
fi

# File writes outside base/safe_write, planted all at once: calls where
# none is listed, a second call at a listed (file, call) pair, and calls
# that are no file writes (a read, a member, <algorithm>'s remove, a
# comment). The report must name each planted write, once, and nothing
# else. The case above leaves its CMakeLists.txt planted.
unplant emu/CMakeLists.txt
mkdir -p "$work/kept"
expected=""
# file @ line appended @ the call the report names (nothing: none)
while IFS='@' read -r file line call; do
  [ -n "$file" ] || continue
  if [ ! -e "$work/kept/$file" ]; then
    mkdir -p "$(dirname "$work/kept/$file")"; cp "$work/tree/$file" "$work/kept/$file"
  fi
  printf '%s\n' "$line" >> "$work/tree/$file"
  [ -z "$call" ] || expected+="$file: $call"$'\n'
done <<'ROWS'
shell/achievements/achievements.cpp@void planted(const char* path) { std::FILE* f = fopen(path, "wb"); (void)f; }@fopen
shell/saves/memory_card.cpp@void planted(const std::string& a) { std::filesystem::copy_file(a, a + ".bak"); }@std::filesystem::copy_file
shell/config.cpp@void planted(const char* p) { std::ofstream out(p); }@std::ofstream
shell/saves/snapshot.cpp@void planted(const char* p) { int fd = ::open(p, O_WRONLY | O_CREAT, 0644); (void)fd; }@open
shell/saves/snapshot.cpp@void planted(const char* p, int flags) { (void)open(p, flags); }@open
emu/hle/files.cpp@void planted(const char* p) { SDL_RWFromFile(p, "r+b"); }@SDL_RWFromFile
shell/saves/card_saves.cpp@bool planted(const char* a, const char* b) { return std::rename(a, b) == 0; }@rename
shell/achievements/achievements.cpp@bool planted(const char* p) { return remove(p) == 0; }@remove
shell/saves/stale_files.cpp@void planted(const std::string& p) { std::error_code ec; std::filesystem::remove(p, ec); }@std::filesystem::remove
base/safe_write.cpp@void planted(const char* p) { if (p) ::unlink(p); }@unlink
shell/saves/stale_files.cpp@namespace fs = std::filesystem; void planted(const fs::path& p) { fs::remove_all(p); }@std::filesystem::remove_all
shell/achievements/achievements.cpp@void planted(const char* p) { std::FILE* f = fopen(p, "rb"); (void)f; }@
shell/saves/memory_card.cpp@void planted(std::vector<int>& v) { v.erase(std::remove(v.begin(), v.end(), 3), v.end()); }@
shell/saves/snapshot.cpp@void planted(user_file_hold& h, const std::string& p) { std::string r; bool held; h.remove(p, &r, &held); }@
shell/saves/snapshot.cpp@void planted(const char* p) { (void)::open(p, O_RDONLY | O_CLOEXEC); }@
shell/saves/memory_card.cpp@// a comment: fopen(path, "wb"), std::filesystem::copy_file(a, b)@
ROWS
out=$(bash "$src/scripts/check-layers" "$work/tree" 2>&1)
found=$(sed -n 's/^\([^:]*\):[0-9]*: \([^ ]*\) writes, renames, removes or copies a file .*/\1: \2/p' <<<"$out" | sort)
if [ "$found" != "$(sort <<<"${expected%$'\n'}")" ]; then
  echo "FAIL: the planted file writes are not each reported once, and nothing else:"; echo "$out"; fail=1
else
  echo "ok: $(grep -c . <<<"$found") planted file writes, each reported once, and none of the calls that write nothing"
fi
cp -r "$work/kept/." "$work/tree/"

# A listed call that is gone from the code.
plant scripts/file-writes
printf 'shell/config.cpp\tfopen\tno such call\n' >> "$work/tree/scripts/file-writes"
if out=$(bash "$src/scripts/check-layers" "$work/tree" 2>&1) ||
    ! grep -q 'scripts/file-writes: "shell/config.cpp: fopen" is listed for 1 call(s); the code has 0' <<<"$out"; then
  echo "FAIL: a listed file write gone from the code is not reported:"; echo "$out"; fail=1
else
  echo "ok: a listed file write gone from the code"
fi
unplant scripts/file-writes
exit $fail
