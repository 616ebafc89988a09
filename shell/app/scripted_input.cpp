/*
 * Plays a text script of input steps into the SDL event queue, so that the program receives them
 * like real input. set_input_script turns the lines into a list of steps, and run_input_script,
 * called once per frame, carries them out until a frames step makes it pause. A tap is split over
 * two calls: the press goes out at once and the release waits in a second list for the next call.
 */
#include "shell/app/scripted_input.h"

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/sdl_events.h"
#include "shell/app/screenshot.h"

namespace {

enum step_kind : i32 { step_frames, step_wait, step_tap, step_press, step_release, step_pad, step_wheel, step_shot };

struct step {
  step_kind kind;
  // The meaning depends on the kind: a and b are the position for tap, press, release and wheel,
  // with c the wheel notches; frames and wait keep their count or milliseconds in a; pad has the
  // button in a and 1 in b for down.
  i32 a = 0, b = 0, c = 0;
  std::string file;
};

std::vector<step> g_steps;
size_t g_next = 0;
i32 g_frames_left = 0;
// Events for the frame after the next one (a tap's release).
std::vector<SDL_Event> g_later;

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
  } else if (verb == "wheel") {
    out.kind = step_wheel;
    ok = static_cast<bool>(in >> out.a >> out.b >> out.c);
  } else if (verb == "shot") {
    out.kind = step_shot;
    ok = static_cast<bool>(in >> out.file);
  }
  // Words left over make the line invalid, so "tap 10 20 5" is refused, as is a screenshot name
  // with a space in it.
  return ok && !(in >> rest);
}

// SDL_PushEvent copies the event into its queue, so the address of this local copy is enough.
void push(SDL_Event e) { SDL_PushEvent(&e); }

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
  // Parsed into a local list first, so a bad line leaves the previous script and its progress
  // untouched.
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

// A tap as the last step keeps this true until its release has been sent.
bool input_script_running() { return g_next < g_steps.size() || !g_later.empty(); }

void run_input_script(i32 w, i32 h) {
  for (const SDL_Event& e : g_later) push(e);
  g_later.clear();
  // After "frames 3" the next two calls return here and the third goes on with the script; "frames
  // 0" does not pause at all. Held releases are sent above, before this test, so a pause does not
  // delay them.
  if (g_frames_left > 0 && --g_frames_left > 0) return;
  while (g_next < g_steps.size()) {
    const step& s = g_steps[g_next++];
    switch (s.kind) {
      case step_frames:
        g_frames_left = s.a;
        if (g_frames_left > 0) return;
        break;
      // Blocks the calling thread, so no frame is drawn meanwhile, unlike a frames step.
      case step_wait: SDL_Delay(static_cast<u32>(s.a)); break;
      case step_tap:
        push(pointer_motion_event(s.a, s.b));
        push(pointer_button_event(s.a, s.b, true));
        g_later.push_back(pointer_motion_event(s.a, s.b));
        g_later.push_back(pointer_button_event(s.a, s.b, false));
        break;
      case step_press:
      case step_release:
        push(pointer_motion_event(s.a, s.b));
        push(pointer_button_event(s.a, s.b, s.kind == step_press));
        break;
      case step_pad: push(pad_button_event(s.a, s.b != 0)); break;
      case step_wheel:
        push(pointer_motion_event(s.a, s.b));
        push(wheel_event(s.c));
        break;
      case step_shot:
        // Takes the framebuffer as it is now; input pushed earlier in this same call has not been
        // handled yet, so a frames step is needed in between to see its effect.
        if (write_framebuffer_png(s.file.c_str(), w, h))
          std::printf("INFO: screenshot \"%s\" (%d x %d)\n", s.file.c_str(), w, h);
        else
          std::printf("WARNING: cannot write the screenshot \"%s\"\n", s.file.c_str());
        break;
    }
  }
}
