#pragma once
// A test's way in to the safe write (klvr/safe_write.h): a function it
// calls with the file's path after the new data is on the disk, between
// its first look at the name and its second, right before the rename, so
// that a test can put something else at the name at that moment. Nothing
// in the program sets one; nullptr takes it away.
#include <string>

using safe_write_act = void (*)(const std::string& path);
void set_safe_write_act_before_rename(safe_write_act act);
