#!/usr/bin/env bash
# The once-state checker on a copy of the tree: clean as it is, and failing
# with the right line for each planted fault.
set -uo pipefail
src="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0

mkdir -p "$work/tree/scripts"
(cd "$src" && find base gui platform emu audio ui text shell overlays screens app desktop standins tests \
    \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -print0 |
  tar -cf - --null -T -) | tar -xf - -C "$work/tree"
cp "$src/scripts/said-once-state" "$work/tree/scripts/"

check() { bash "$src/scripts/check-said-once" "$work/tree" 2>&1; }

if ! out=$(check); then
  echo "FAIL: the unchanged tree does not pass:"; echo "$out"; fail=1
fi

# One case: a file, a sed script that plants the fault, and what the report
# must say. The file is put back afterwards.
plant() {
  local file="$1" script="$2" expect="$3"
  cp "$work/tree/$file" "$work/saved"
  sed -i "$script" "$work/tree/$file"
  if cmp -s "$work/saved" "$work/tree/$file"; then
    echo "FAIL: $file: the plant '$script' changed nothing"; fail=1
  elif out=$(check); then
    echo "FAIL: $file with '$script' passes"; fail=1
  elif ! grep -q -- "$expect" <<<"$out"; then
    echo "FAIL: $file with '$script': no line with '$expect':"; echo "$out"; fail=1
  else
    echo "ok: $file with '$script'"
  fi
  cp "$work/saved" "$work/tree/$file"
}

# file | sed script | what the report must say
while IFS='|' read -r file script expect; do
  [ -n "$file" ] || continue
  plant "$file" "$script" "$expect"
done <<'ROWS'
audio/sas.cpp|$a void planted() { static bool warned = false; warned = true; }|audio/sas.cpp:.*warned is process-wide once state without a reset
ui/texture.cpp|$a namespace { bool g_planted = false; }|ui/texture.cpp:.*g_planted is process-wide once state without a reset
emu/hle/files.cpp|$a namespace { std::once_flag g_planted_flag; }|emu/hle/files.cpp:.*g_planted_flag is process-wide once state
text/text_codes.cpp|$a void planted() { static std::unordered_set<std::string> said; said.insert("x"); }|text/text_codes.cpp:.*said is process-wide once state
shell/hud/hud.cpp|$a struct planted { int lines_said = 0; };|shell/hud/hud.cpp:.*lines_said is process-wide once state
ui/renderer.cpp|/^void ui_renderer_reset_logged/,/^}/{/overflow_logged = false;/d}|ui_renderer_reset_logged() in ui/renderer.cpp does not clear overflow_logged
ui/renderer.cpp|s/^void ui_renderer_reset_logged()/void ui_renderer_forget()/|ui_renderer_reset_logged() is not defined in ui/renderer.cpp
tests/ui/renderer_test.cpp|/ui_renderer_reset_logged();/d|no test calls ui_renderer_reset_logged()
emu/hle/syscalls.cpp|s/\breported\b/told_already/g|emu/hle/syscalls.cpp has no state reported
ROWS

exit $fail
