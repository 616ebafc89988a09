#pragma once
// Data-pack calls 191 to 223 (Stp_, Wxp_, Tp_, Plp_, Otp_ and Backread_).
// a0 and a1 are the call's integer arguments (unused ones are 0); the
// result is what the call gives back. The dispatcher stores it in v0 for
// the calls that have a result and drops it for the others.
#include "klvr/types.h"

u32 pack_library_call(u32 n, u32 a0, u32 a1);
