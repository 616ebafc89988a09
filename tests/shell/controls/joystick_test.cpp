// Game controllers: the scan over SDL's virtual joysticks, and the axis,
// hat and button events as pad bits in each edition.
#include "shell/controls/input_fixture.h"
#include "support/stdout_capture.h"

namespace {

// Drives the controller code in two ways. SDL virtual joysticks test the scan, hot-plugging and
// the full path through the pump to the guest's pad word, while hand-built events sent straight to
// game_input_event test the mapping to pad bits without a device. The pad bits and the selected
// joystick are shared state that lasts between calls, so the table tests call process_joysticks to
// begin from cleared bits. Attached devices outlive a test unless detached, which TearDown does
// after closing the open handle.
class joysticks : public input_test {
 protected:
  void TearDown() override {
    close_joysticks();
    // Count down, because detaching a device shifts the indexes of those after it. The base
    // TearDown comes last since it shuts the joystick subsystem this loop needs.
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
      if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    input_test::TearDown();
  }
  static int attach(int axes, int buttons, int hats) {
    return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, hats);
  }
  // The device id stays zero: these events reach the mapping without belonging to an attached
  // joystick.
  static SDL_Event axis(u8 index, i16 value) {
    SDL_Event e{};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.axis = index;
    e.jaxis.value = value;
    return e;
  }
  static SDL_Event hat(u8 value) {
    SDL_Event e{};
    e.type = SDL_JOYHATMOTION;
    e.jhat.value = value;
    return e;
  }
  // Press and release differ in the event type alone; the state field stays zero for both, so the
  // mapping has to go by the type.
  static SDL_Event button(u8 index, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.button = index;
    return e;
  }
  // Skips the pump and its queue, and drops the returned state.
  static void send(const SDL_Event& e) { game_input_event(0, &e); }
};

TEST_F(joysticks, SelectionByCounts) {
  struct pad {
    int axes, buttons, hats;
  };
  struct row {
    const char* name;
    std::vector<pad> pads;
    i32 selected;
  };
  // A device needs at least 7 buttons and 4 axes, and hats don't count. In the last row index 0
  // fails with 2 axes despite its 20 buttons, so index 1 is taken and index 2 is left although it
  // qualifies.
  const row rows[] = {
      {"none attached", {}, -1},
      {"7 buttons and 4 axes", {{4, 7, 1}}, 0},
      {"6 buttons are too few", {{4, 6, 1}}, -1},
      {"3 axes are too few", {{3, 12, 1}}, -1},
      {"no hat needed", {{4, 7, 0}}, 0},
      {"the first that qualifies wins", {{2, 20, 0}, {6, 16, 1}, {4, 7, 1}}, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    for (const pad& p : r.pads) ASSERT_GE(attach(p.axes, p.buttons, p.hats), 0) << SDL_GetError();
    EXPECT_EQ(process_joysticks(), r.selected >= 0);
    EXPECT_EQ(selected_joystick(), r.selected);
    EXPECT_EQ(joystick_mode(), r.selected >= 0);
    ASSERT_EQ(joystick_list().size(), r.pads.size());
    for (size_t i = 0; i < r.pads.size(); ++i) {
      EXPECT_EQ(joystick_list()[i].axes, r.pads[i].axes);
      EXPECT_EQ(joystick_list()[i].buttons, r.pads[i].buttons);
      EXPECT_EQ(joystick_list()[i].hats, r.pads[i].hats);
      // The others stay in the list with their counts but with no open handle.
      EXPECT_EQ(joystick_list()[i].handle != nullptr, static_cast<i32>(i) == r.selected);
    }
    if (r.selected >= 0) {
      // The kept handle is the selected device's own.
      const joystick_info& j = joystick_list()[static_cast<size_t>(r.selected)];
      // Device indexes shift as devices come and go, while an instance id stays with its device,
      // so equal ids prove the handle belongs to this entry.
      EXPECT_EQ(SDL_JoystickInstanceID(j.handle), SDL_JoystickGetDeviceInstanceID(j.device_index));
    }
    close_joysticks();
    // The next row counts its devices from index 0, so none may remain.
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) SDL_JoystickDetachVirtual(i);
  }
}

TEST_F(joysticks, RescanClosesThePreviousHandle) {
  ASSERT_GE(attach(4, 8, 1), 0);
  ASSERT_TRUE(process_joysticks());
  // Take the id now: the rescan replaces the list that holds the handle.
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_list()[0].handle);
  // SDL finds a joystick by instance id only while it is open, so found here and null after the
  // rescan shows that the handle was closed.
  ASSERT_NE(SDL_JoystickFromInstanceID(id), nullptr);
  SDL_JoystickDetachVirtual(0);
  EXPECT_FALSE(process_joysticks());
  EXPECT_EQ(SDL_JoystickFromInstanceID(id), nullptr);  // not left open
  EXPECT_FALSE(joystick_mode());
}

TEST_F(joysticks, HotPlugThroughThePump) {
  // Nothing selected: an added controller is scanned and taken.
  ASSERT_GE(attach(4, 8, 1), 0);
  EXPECT_EQ(pump_game_input(), 0);
  EXPECT_EQ(selected_joystick(), 0);
  EXPECT_TRUE(joystick_mode());
  // A second one while one is selected: no rescan.
  ASSERT_GE(attach(4, 8, 1), 0);
  EXPECT_EQ(pump_game_input(), 0);
  // Two devices are attached, but the list still shows the last scan, which saw one.
  EXPECT_EQ(joystick_list().size(), 1u);
  // The selected one goes: rescan, and the other one is taken.
  SDL_JoystickDetachVirtual(0);
  EXPECT_EQ(pump_game_input(), 0);
  EXPECT_EQ(joystick_list().size(), 1u);
  // The remaining device has moved down from index 1 to 0, so this is the other controller under
  // the same number.
  EXPECT_EQ(selected_joystick(), 0);
  EXPECT_TRUE(joystick_mode());
}

TEST_F(joysticks, ControllerEventsAreNotHandedToTheHandler) {
  ASSERT_GE(attach(4, 8, 1), 0);
  ASSERT_TRUE(process_joysticks());
  // Drops the first controller's added event, so that the one counted below could come only from
  // the second.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  // Static because a lambda with a capture can't become a plain function pointer; set to 0
  // separately so that a repeated run starts afresh.
  static i32 seen;
  seen = 0;
  const input_handler h = {[](i32 s, void*) { return s; },
                           [](i32 s, const SDL_Event* e, void*) {
                             if (e->type == SDL_JOYDEVICEADDED) ++seen;
                             return s;
                           },
                           [](i32 s, void*) { return s; }};
  ASSERT_GE(attach(4, 8, 1), 0);
  pump_input(h, nullptr);
  EXPECT_EQ(seen, 0);
}

TEST_F(joysticks, Axes) {
  struct row {
    const char* name;
    std::vector<std::pair<u8, i16>> moves;
    u32 bits;
  };
  // The threshold of 16384 is inclusive on both sides. Crossing it sets that side's bit without
  // clearing the opposite one, so -20000 then 20000 gives 0x80 | 0x20 = 0xA0, and a value inside
  // the dead zone clears the pair. Axes 2 and 3 share bit 0x1, and the later event rewrites it.
  const row rows[] = {
      {"right at 16384", {{0, 16384}}, 0x20},
      {"left at -16384", {{0, -16384}}, 0x80},
      {"16383 is inside", {{0, 16383}}, 0},
      {"-16383 is inside", {{0, -16383}}, 0},
      {"down", {{1, 20000}}, 0x40},
      {"up", {{1, -20000}}, 0x10},
      {"back to the dead zone clears", {{0, 20000}, {0, 100}}, 0},
      {"a flip across holds both", {{0, -20000}, {0, 20000}}, 0xA0},
      {"vertical flip holds both", {{1, 20000}, {1, -20000}}, 0x50},
      {"a flip across, then the dead zone, clears both", {{0, -20000}, {0, 20000}, {0, 0}}, 0},
      {"a flip across and back to the first side still holds both", {{0, 20000}, {0, -20000}, {0, 30000}}, 0xA0},
      {"axes 0 and 1 together", {{0, 20000}, {1, 20000}}, 0x60},
      {"axis 2 opens the map", {{2, -30000}}, 0x1},
      {"axis 3 the same", {{3, 30000}}, 0x1},
      {"the last of 2 and 3 decides", {{2, 30000}, {3, 0}}, 0},
      {"axis 4 changes nothing", {{4, 30000}}, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    process_joysticks();  // none: bits cleared
    for (auto [a, v] : r.moves) send(axis(a, v));
    EXPECT_EQ(joystick_pad_bits(), r.bits);
  }
}

TEST_F(joysticks, Hats) {
  const std::pair<u8, u32> rows[] = {{SDL_HAT_UP, 0x10},   {SDL_HAT_RIGHT, 0x20},   {SDL_HAT_DOWN, 0x40},
                                     {SDL_HAT_LEFT, 0x80}, {SDL_HAT_RIGHTUP, 0x30}, {SDL_HAT_LEFTDOWN, 0xC0},
                                     {SDL_HAT_CENTERED, 0}};
  process_joysticks();
  for (auto [v, bits] : rows) {
    // Nothing is cleared between rows, so a hat value must replace the directions before it:
    // centred at the end has to release the 0xC0 of left and down.
    send(hat(v));
    EXPECT_EQ(joystick_pad_bits(), bits) << int(v);
  }
}

TEST_F(joysticks, ButtonsPerEdition) {
  struct row {
    u8 button;
    u32 other, jp;
  };
  // The editions differ in buttons 0 and 1, which swap 0x4000 and 0x2000. Unmapped buttons, even
  // an index as high as 200, must give no bits.
  const row rows[] = {{0, 0x4000, 0x2000}, {1, 0x2000, 0x4000}, {2, 0x8000, 0x8000}, {3, 0x1000, 0x1000},
                      {9, 0x100, 0x100},   {10, 0x200, 0x200},  {6, 0x8, 0x8},       {4, 0x1, 0x1},
                      {5, 0, 0},           {7, 0, 0},           {8, 0, 0},           {11, 0, 0},
                      {15, 0, 0},          {16, 0, 0},          {200, 0, 0}};
  for (u8 jp : {0, 1}) {
    is_jp_edition = jp;
    for (const row& r : rows) {
      SCOPED_TRACE(testing::Message() << "edition " << int(jp) << " button " << int(r.button));
      process_joysticks();
      send(button(r.button, true));
      EXPECT_EQ(joystick_pad_bits(), jp ? r.jp : r.other);
      send(button(r.button, false));
      EXPECT_EQ(joystick_pad_bits(), 0u);
    }
  }
}

TEST_F(joysticks, ShouldersClearedInPlayerState14) {
  struct row {
    const char* name;
    u16 player_state;
    std::vector<u8> down;
    u32 bits;
    bool warned;
  };
  // In the second row button 0 sets 0x4000, then button 10 would add 0x200, but state 14 strips it
  // and leaves 0x4000. State 13 keeps both shoulders: 0x100 | 0x200 = 0x300.
  const row rows[] = {
      {"state 14 clears the left shoulder", 14, {9}, 0, true},
      {"and the right one, keeping the rest", 14, {0, 10}, 0x4000, true},
      {"state 0 keeps the left shoulder", 0, {9}, 0x100, false},
      {"other states keep them", 13, {9, 10}, 0x300, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    process_joysticks();
    guest_write16(game_addr(game::player_state), r.player_state);
    test_output::stdout_capture printed;
    for (u8 b : r.down) send(button(b, true));
    const std::string out = printed.take();
    EXPECT_EQ(joystick_pad_bits(), r.bits);
    EXPECT_EQ(out.find("Haze bug (joystick)!!!\n") != std::string::npos, r.warned);
  }
  // A held shoulder is cleared by the next button event, mapped or not,
  // once the state is 14.
  guest_write16(game_addr(game::player_state), 14);
  test_output::stdout_capture printed;
  send(button(5, true));
  printed.take();
  EXPECT_EQ(joystick_pad_bits(), 0u);
}

TEST_F(joysticks, ControllerBitsReachTheGuestThroughThePump) {
  ASSERT_GE(attach(4, 8, 1), 0);
  ASSERT_TRUE(process_joysticks());
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Joystick* j = joystick_list()[0].handle;
  // The setters change the virtual device's state; SDL turns that into events when the pump next
  // updates the joysticks.
  SDL_JoystickSetVirtualButton(j, 0, SDL_PRESSED);
  SDL_JoystickSetVirtualAxis(j, 1, 32767);
  pump_game_input();
  // Button 0 gives 0x4000 in this edition, and axis 1 pushed down gives 0x40.
  EXPECT_EQ(get_pad_state(), 0x4040u);
  EXPECT_TRUE(visible_elements().empty());  // no touch controls with a controller
  SDL_JoystickSetVirtualButton(j, 0, SDL_RELEASED);
  SDL_JoystickSetVirtualAxis(j, 1, 0);
  pump_game_input();
  EXPECT_EQ(get_pad_state(), 0u);
}

}  // namespace
