/*
 * Plays a text script of input steps into SDL's event queue, where the rest of the program meets
 * them as ordinary input. Loading splits a file into lines, and set_input_script turns them all
 * into steps before it replaces the script in use. Each call of run_input_script then counts as
 * one frame: it sends the events held back by the call before, then carries out steps until a
 * frames step ends the call or the list runs out. The position in the list, the frame count, the
 * held-back events and the pointer's state live in the file's globals between calls.
 */
#include "app/scripted_input.h"

#include <SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "app/screenshot.h"
#include "emu/cpu/guest_memory.h"
#include "klvr/log.h"
#include "klvr/string_format.h"
#include "platform/sdl_events.h"

namespace {

enum step_kind : i32 {
  step_frames,
  step_wait,
  step_tap,
  step_press,
  step_release,
  step_pad,
  step_key,
  step_peek,
  step_wheel,
  step_shot,
  step_quit
};
// A key step's b: pressed and released over two frames, pressed, released.
enum key_action : i32 { key_tap, key_down, key_up };
constexpr i32 k_peek_words_max = 64;

// The numbers depend on the kind: a holds a count, a time, an x, a button, a key code or an
// address; b holds a y, a down flag, a key_action or a word count; c holds the wheel's notches.
// Only a shot uses file.
struct step {
  step_kind kind;
  i32 a = 0, b = 0, c = 0;
  std::string file;
};

std::vector<step> g_steps;
// Index of the next step to carry out; equal to the size of g_steps once all have been taken.
size_t g_next = 0;
i32 g_frames_left = 0;
// Events for the frame after the next one (a tap's release).
std::vector<SDL_Event> g_later;
// Whether the scripted pointer is pressed (its finger is down).
bool g_pointer_down = false;

// The ranges of the steps' numbers.
constexpr i64 k_wait_ms_max = 60000;
constexpr i64 k_point_max = 32767;
constexpr i64 k_pad_button_max = 255;
constexpr i64 k_wheel_notches_max = 10000;

// Each step and what it takes, as its refusal names it.
struct step_form {
  const char* verb;
  step_kind kind;
  const char* takes;
};
// The ranges in these texts are written out by hand, so a changed limit must be changed here too.
// A new step needs a row here and a case in both parse and run_input_script.
const step_form k_forms[] = {
    {"frames", step_frames, "frames N, N from 0 to 1000000"},
    {"wait", step_wait, "wait MS, MS from 0 to 60000"},
    {"tap", step_tap, "tap X Y, X and Y from 0 to 32767"},
    {"press", step_press, "press X Y, X and Y from 0 to 32767"},
    {"release", step_release, "release X Y, X and Y from 0 to 32767"},
    {"pad", step_pad, "pad B down|up, B from 0 to 255"},
    {"key", step_key, "key NAME [down|up], NAME a key name of SDL"},
    {"peek", step_peek, "peek ADDR [N], ADDR from 0x0 to 0xFFFFFFFF, N from 1 to 64"},
    {"wheel", step_wheel, "wheel X Y N, X and Y from 0 to 32767, N from -10000 to 10000"},
    {"shot", step_shot, "shot FILE"},
    {"quit", step_quit, "quit"},
};

const step_form* form_of(const std::string& verb) {
  for (const step_form& f : k_forms)
    if (verb == f.verb) return &f;
  return nullptr;
}

// Splits at white space, so the carriage return of a "\r\n" line end vanishes and a blank line
// gives no words. A NUL byte is no separator and stays inside its word.
std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> out;
  const char* space = " \t\r\n\v\f";
  for (size_t at = line.find_first_not_of(space); at != std::string::npos;
       at = line.find_first_not_of(space, at)) {
    // The last word has no space after it: find_first_of gives npos, which min cuts to the line's
    // length.
    const size_t end = std::min(line.find_first_of(space, at), line.size());
    out.push_back(line.substr(at, end - at));
    at = end;
  }
  return out;
}

// The range must lie within i32, since the checked value is narrowed without another test. On
// failure out keeps its value.
bool number(const std::string& word, i64 min, i64 max, i32& out) {
  i64 v = 0;
  if (!parse_number(word, min, max, v)) return false;
  out = static_cast<i32>(v);
  return true;
}

// Reads w[1] and w[2] unchecked, so callers test the word count first.
bool point(const std::vector<std::string>& w, step& out) {
  return number(w[1], 0, k_point_max, out.a) && number(w[2], 0, k_point_max, out.b);
}

// The step of the line's words w (w[0] the verb, of the form f).
bool parse(const step_form& f, const std::vector<std::string>& w, step& out) {
  out.kind = f.kind;
  // The number of words after the verb; each case checks it before it touches w[1] or beyond. A
  // refused step may be left half filled, which does no harm because the caller drops it.
  const size_t n = w.size() - 1;
  switch (f.kind) {
    case step_frames: return n == 1 && number(w[1], 0, k_script_frames_max, out.a);
    case step_wait: return n == 1 && number(w[1], 0, k_wait_ms_max, out.a);
    case step_tap:
    case step_press:
    case step_release: return n == 2 && point(w, out);
    case step_pad:
      out.b = n == 2 && w[2] == "down";
      return n == 2 && number(w[1], 0, k_pad_button_max, out.a) && (w[2] == "down" || w[2] == "up");
    case step_key:
      if (n < 1 || n > 2) return false;
      // The name is a single word here, as words_of has already split the line at its spaces.
      out.a = static_cast<i32>(SDL_GetKeyFromName(w[1].c_str()));
      // SDL reads a name up to its first NUL byte: the whole word or none.
      if (out.a == SDLK_UNKNOWN || w[1].find('\0') != std::string::npos) return false;
      out.b = key_tap;
      if (n == 2) {
        if (w[2] != "down" && w[2] != "up") return false;
        out.b = w[2] == "down" ? key_down : key_up;
      }
      return true;
    case step_peek: {
      i64 a = 0;
      if (n < 1 || n > 2 || !parse_hex_number(w[1], 0, 0xFFFFFFFF, a)) return false;
      // Keeps the 32 bits of the address in a signed field: 0xFFFFFFFF is stored as -1, and
      // run_input_script casts it back to the same address.
      out.a = static_cast<i32>(static_cast<u32>(a));
      out.b = 1;
      return n == 1 || number(w[2], 1, k_peek_words_max, out.b);
    }
    case step_wheel:
      return n == 3 && point(w, out) && number(w[3], -k_wheel_notches_max, k_wheel_notches_max, out.c);
    case step_shot:
      // The name is later passed on as a C string, which a NUL byte would cut short.
      if (n != 1 || w[1].find('\0') != std::string::npos) return false;
      out.file = w[1];
      return true;
    case step_quit: return n == 0;
  }
  return false;
}

// SDL copies the event into its queue, so the address of the local parameter is enough.
void push(SDL_Event e) { SDL_PushEvent(&e); }

// The finger that the desktop's mouse stands for (SDL's mouse-touch
// events), at (x, y) of a w x h window.
SDL_Event finger_event(u32 type, i32 x, i32 y, i32 w, i32 h) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = SDL_MOUSE_TOUCHID;
  e.tfinger.fingerId = 0;
  // SDL gives finger positions as fractions of the window: x 320 in a width of 1280 becomes 0.25.
  // A size of 0 gives 0 instead of a division by zero.
  e.tfinger.x = w > 0 ? static_cast<float>(x) / static_cast<float>(w) : 0.0f;
  e.tfinger.y = h > 0 ? static_cast<float>(y) / static_cast<float>(h) : 0.0f;
  e.tfinger.pressure = 1.0f;
  return e;
}

SDL_Event key_event(i32 key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  // The scancode is looked up from the key code, so handlers that read either field see the same
  // key.
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  return e;
}

// "INFO: peek ADDR: WORD ..." for n guest words from a (those outside
// guest memory as "--------").
void peek(u32 a, i32 n) {
  std::string line = string_format("peek %08X:", a);
  for (i32 k = 0; k < n; ++k) {
    // Unsigned arithmetic wraps past the top: the word after 0xFFFFFFFC is at 0. Each word is
    // checked by itself, so a range that runs out of guest memory still shows the words inside it.
    const guest_addr at = a + 4u * static_cast<u32>(k);
    line += guest_span(at, 4) ? string_format(" %08X", guest_read32(at)) : std::string(" --------");
  }
  // Whole, between the log lines on standard error too.
  std::fflush(stdout);
  log_info_flush("%s", line.c_str());
}

// The wheel turned by n notches (positive: away from the user, which
// scrolls up).
SDL_Event wheel_event(i32 n) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = n;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return e;
}

}  // namespace

// Takes the whole text or nothing: "12x", " 12" and "+12" are refused, "-12" is accepted, and a
// number too big for i64 fails through r.ec. Only success writes out.
bool parse_number(std::string_view text, i64 min, i64 max, i64& out) {
  i64 v = 0;
  const char* end = text.data() + text.size();
  const std::from_chars_result r = std::from_chars(text.data(), end, v, 10);
  if (text.empty() || r.ec != std::errc{} || r.ptr != end || v < min || v > max) return false;
  out = v;
  return true;
}

// Needs the prefix and at least one digit: "0x1F" gives 31, while "1F" and "0x" are refused. The
// length test also makes digits[0] below valid.
bool parse_hex_number(std::string_view text, i64 min, i64 max, i64& out) {
  if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
  const std::string_view digits = text.substr(2);
  // from_chars would take a sign after the prefix.
  if (!std::isxdigit(static_cast<unsigned char>(digits[0]))) return false;
  i64 v = 0;
  const char* end = digits.data() + digits.size();
  const std::from_chars_result r = std::from_chars(digits.data(), end, v, 16);
  if (r.ec != std::errc{} || r.ptr != end || v < min || v > max) return false;
  out = v;
  return true;
}

// Keeps logged text on one line and unambiguous: a tab becomes \x09, and a backslash is doubled so
// that it cannot be taken for the start of such a code.
std::string printable_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\\')
      out += "\\\\";
    else if (c < 0x20 || c > 0x7E)
      out += string_format("\\x%02X", c);
    else
      out += ch;
  }
  return out;
}

bool set_input_script(const std::vector<std::string>& lines) {
  // Steps are gathered in a local list, so one unreadable line leaves the current script and its
  // position untouched.
  std::vector<step> steps;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    const std::vector<std::string> words = words_of(line);
    // The empty test must come first, as words[0] is read next. A "#" starts a comment only at the
    // head of a line; after a step it counts as one more word, so "quit # end" is refused.
    if (words.empty() || words[0][0] == '#') continue;
    const step_form* form = form_of(words[0]);
    step s{};
    if (!form || !parse(*form, words, s)) {
      const std::string why = form ? string_format("it takes %s", form->takes) : std::string("no such step");
      // Skipped lines are counted as well, so the number matches the line in the file.
      log_error("input script line %zu: cannot read \"%s\" (%s)", n + 1, printable_text(line).c_str(),
                why.c_str());
      return false;
    }
    steps.push_back(s);
  }
  g_steps = std::move(steps);
  g_next = 0;
  g_frames_left = 0;
  g_later.clear();
  g_pointer_down = false;
  return true;
}

bool load_input_script(const std::string& path) {
  const std::string shown = printable_text(path);
  // Not blocking on a named pipe: only a regular file is read.
  const int fd =
      path.find('\0') == std::string::npos ? open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
  if (fd < 0) {
    log_error("cannot read the input script \"%s\": %s", shown.c_str(), std::strerror(errno));
    return false;
  }
  struct stat st {};
  // Tests the opened descriptor, so the file checked is the one read. A directory opens for
  // reading without an error and is refused here.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    log_error("cannot read the input script \"%s\": not a regular file", shown.c_str());
    return false;
  }
  std::string text;
  char buf[4096];
  for (;;) {
    // A read may return less than the buffer holds, so only 0 ends the loop; one interrupted by a
    // signal is tried again.
    const ssize_t got = read(fd, buf, sizeof buf);
    if (got > 0) {
      text.append(buf, static_cast<size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      // Saved first because close may change errno before the message is made.
      const int e = errno;
      close(fd);
      log_error("cannot read the input script \"%s\": %s", shown.c_str(), std::strerror(e));
      return false;
    }
  }
  close(fd);
  // One step a line; a last line without its newline is a line too.
  std::vector<std::string> lines;
  // Stepping past each newline adds no empty line at the end: for "quit\n" the next start is 5,
  // the text's size. An empty file gives no lines and so a valid script without steps.
  for (size_t at = 0; at < text.size();) {
    const size_t nl = text.find('\n', at);
    const size_t end = nl == std::string::npos ? text.size() : nl;
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return set_input_script(lines);
}

// Held-back events count too, so that a tap in the last step still gets its release.
bool input_script_running() { return g_next < g_steps.size() || !g_later.empty(); }

void run_input_script(i32 w, i32 h) {
  // Sent before the frame count is looked at, so a tap's release comes one call after its press
  // even when a long frames step follows.
  for (const SDL_Event& e : g_later) push(e);
  g_later.clear();
  // After "frames 3" the next three calls count 3 down to 2, 1 and 0, and the third goes on with
  // the following step.
  if (g_frames_left > 0 && --g_frames_left > 0) return;
  while (g_next < g_steps.size()) {
    // The index moves on before the step runs, so a return from the switch resumes at the step
    // after it.
    const step& s = g_steps[g_next++];
    switch (s.kind) {
      case step_frames:
        // A count of 0 does not end the call; the next step runs in the same frame.
        g_frames_left = s.a;
        if (g_frames_left > 0) return;
        break;
      // Blocks the calling thread for the whole time; events already pushed stay in the queue
      // meanwhile.
      case step_wait: SDL_Delay(static_cast<u32>(s.a)); break;
      case step_tap:
        push(pointer_motion_event(s.a, s.b));
        push(pointer_button_event(s.a, s.b, true));
        // A finger still down from an earlier press is moved, not put down a second time.
        push(finger_event(g_pointer_down ? SDL_FINGERMOTION : SDL_FINGERDOWN, s.a, s.b, w, h));
        g_later.push_back(pointer_motion_event(s.a, s.b));
        g_later.push_back(pointer_button_event(s.a, s.b, false));
        g_later.push_back(finger_event(SDL_FINGERUP, s.a, s.b, w, h));
        // The release is already waiting in g_later, so for the steps that follow the pointer
        // counts as up.
        g_pointer_down = false;
        break;
      case step_press:
      case step_release: {
        const bool down = s.kind == step_press;
        push(pointer_motion_event(s.a, s.b));
        push(pointer_button_event(s.a, s.b, down));
        // A held finger is first moved to the new point and then lifted there. A second press in a
        // row only moves it, and a release with no finger down sends mouse events alone.
        if (g_pointer_down) push(finger_event(SDL_FINGERMOTION, s.a, s.b, w, h));
        if (down != g_pointer_down) push(finger_event(down ? SDL_FINGERDOWN : SDL_FINGERUP, s.a, s.b, w, h));
        g_pointer_down = down;
        break;
      }
      case step_pad: push(pad_button_event(s.a, s.b != 0)); break;
      case step_quit: {
        SDL_Event e{};
        e.type = SDL_QUIT;
        // Only queues the quit: steps after it are still carried out in this call.
        push(e);
        break;
      }
      case step_key:
        // A tap sends its press now and its release with the next call; "down" and "up" send their
        // one event at once.
        if (s.b != key_up) push(key_event(s.a, true));
        if (s.b == key_tap)
          g_later.push_back(key_event(s.a, false));
        else if (s.b == key_up)
          push(key_event(s.a, false));
        break;
      // Reads memory at once, while events pushed earlier in this call still wait to be handled; a
      // frames step between them lets the guest react first.
      case step_peek: peek(static_cast<u32>(s.a), s.b); break;
      case step_wheel:
        // The wheel event made here carries no position, so the pointer is moved to the point
        // beforehand.
        push(pointer_motion_event(s.a, s.b));
        push(wheel_event(s.c));
        break;
      case step_shot:
        // Takes the framebuffer as it stands at this call. A failed write does not stop the
        // script; it is remembered for screenshot_failed.
        take_screenshot(s.file.c_str(), w, h);
        break;
    }
  }
}
