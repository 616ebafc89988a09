#include "app/scripted_input.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/screenshot.h"
#include "emu/cpu/guest_memory.h"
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

struct step {
  step_kind kind;
  i32 a = 0, b = 0, c = 0;
  std::string file;
};

std::vector<step> g_steps;
size_t g_next = 0;
i32 g_frames_left = 0;
// Events for the frame after the next one (a tap's release).
std::vector<SDL_Event> g_later;
// Whether the scripted pointer is pressed (its finger is down).
bool g_pointer_down = false;

bool parse(const std::string& line, step& out) {
  std::istringstream in(line);
  std::string verb, word, rest;
  in >> verb;
  bool ok = false;
  if (verb == "frames") {
    out.kind = step_frames;
    ok = static_cast<bool>(in >> out.a) && out.a >= 0;
  } else if (verb == "wait") {
    out.kind = step_wait;
    ok = static_cast<bool>(in >> out.a) && out.a >= 0;
  } else if (verb == "tap" || verb == "press" || verb == "release") {
    out.kind = verb == "tap" ? step_tap : verb == "press" ? step_press : step_release;
    ok = static_cast<bool>(in >> out.a >> out.b);
  } else if (verb == "pad") {
    out.kind = step_pad;
    ok = (in >> out.a >> word) && out.a >= 0 && out.a < 256 && (word == "down" || word == "up");
    out.b = word == "down";
  } else if (verb == "quit") {
    out.kind = step_quit;
    ok = true;
  } else if (verb == "key") {
    out.kind = step_key;
    ok = static_cast<bool>(in >> word);
    out.a = ok ? static_cast<i32>(SDL_GetKeyFromName(word.c_str())) : 0;
    ok = ok && out.a != SDLK_UNKNOWN;
    out.b = key_tap;
    if (ok && in >> word) {
      ok = word == "down" || word == "up";
      out.b = word == "down" ? key_down : key_up;
    }
  } else if (verb == "peek") {
    out.kind = step_peek;
    ok = static_cast<bool>(in >> word);
    char* end = nullptr;
    const unsigned long a = ok ? std::strtoul(word.c_str(), &end, 0) : 0;
    ok = ok && end && *end == 0 && a <= 0xFFFFFFFFul;
    out.a = static_cast<i32>(a);
    out.b = 1;
    if (ok && in >> out.b) ok = out.b >= 1 && out.b <= k_peek_words_max;
  } else if (verb == "wheel") {
    out.kind = step_wheel;
    ok = static_cast<bool>(in >> out.a >> out.b >> out.c);
  } else if (verb == "shot") {
    out.kind = step_shot;
    ok = static_cast<bool>(in >> out.file);
  }
  return ok && !(in >> rest);
}

void push(SDL_Event e) { SDL_PushEvent(&e); }

// The finger that the desktop's mouse stands for (SDL's mouse-touch
// events), at (x, y) of a w x h window.
SDL_Event finger_event(u32 type, i32 x, i32 y, i32 w, i32 h) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = SDL_MOUSE_TOUCHID;
  e.tfinger.fingerId = 0;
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
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  return e;
}

// "INFO: peek ADDR: WORD ..." for n guest words from a (those outside
// guest memory as "--------").
void peek(u32 a, i32 n) {
  std::string line = string_format("INFO: peek %08X:", a);
  for (i32 k = 0; k < n; ++k) {
    const guest_addr at = a + 4u * static_cast<u32>(k);
    line += guest_span(at, 4) ? string_format(" %08X", guest_read32(at)) : std::string(" --------");
  }
  // Whole, between the log lines on standard error too.
  std::fflush(stdout);
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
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

bool set_input_script(const std::vector<std::string>& lines) {
  std::vector<step> steps;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    step s{};
    if (!parse(line, s)) {
      std::printf("ERROR: input script line %zu: cannot read \"%s\"\n", n + 1, line.c_str());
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
  std::ifstream f(path);
  if (!f) {
    std::printf("ERROR: cannot read the input script \"%s\"\n", path.c_str());
    return false;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(f, line);) lines.push_back(line);
  return set_input_script(lines);
}

bool input_script_running() { return g_next < g_steps.size() || !g_later.empty(); }

void run_input_script(i32 w, i32 h) {
  for (const SDL_Event& e : g_later) push(e);
  g_later.clear();
  if (g_frames_left > 0 && --g_frames_left > 0) return;
  while (g_next < g_steps.size()) {
    const step& s = g_steps[g_next++];
    switch (s.kind) {
      case step_frames:
        g_frames_left = s.a;
        if (g_frames_left > 0) return;
        break;
      case step_wait: SDL_Delay(static_cast<u32>(s.a)); break;
      case step_tap:
        push(pointer_motion_event(s.a, s.b));
        push(pointer_button_event(s.a, s.b, true));
        push(finger_event(g_pointer_down ? SDL_FINGERMOTION : SDL_FINGERDOWN, s.a, s.b, w, h));
        g_later.push_back(pointer_motion_event(s.a, s.b));
        g_later.push_back(pointer_button_event(s.a, s.b, false));
        g_later.push_back(finger_event(SDL_FINGERUP, s.a, s.b, w, h));
        g_pointer_down = false;
        break;
      case step_press:
      case step_release: {
        const bool down = s.kind == step_press;
        push(pointer_motion_event(s.a, s.b));
        push(pointer_button_event(s.a, s.b, down));
        if (g_pointer_down) push(finger_event(SDL_FINGERMOTION, s.a, s.b, w, h));
        if (down != g_pointer_down) push(finger_event(down ? SDL_FINGERDOWN : SDL_FINGERUP, s.a, s.b, w, h));
        g_pointer_down = down;
        break;
      }
      case step_pad: push(pad_button_event(s.a, s.b != 0)); break;
      case step_quit: {
        SDL_Event e{};
        e.type = SDL_QUIT;
        push(e);
        break;
      }
      case step_key:
        if (s.b != key_up) push(key_event(s.a, true));
        if (s.b == key_tap)
          g_later.push_back(key_event(s.a, false));
        else if (s.b == key_up)
          push(key_event(s.a, false));
        break;
      case step_peek: peek(static_cast<u32>(s.a), s.b); break;
      case step_wheel:
        push(pointer_motion_event(s.a, s.b));
        push(wheel_event(s.c));
        break;
      case step_shot:
        if (write_framebuffer_png(s.file.c_str(), w, h))
          std::printf("INFO: screenshot \"%s\" (%d x %d)\n", s.file.c_str(), w, h);
        else
          std::printf("WARNING: cannot write the screenshot \"%s\"\n", s.file.c_str());
        break;
    }
  }
}
