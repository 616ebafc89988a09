// ADSR envelope of a synthesizer voice: curve steps, phases and the
// conversion of the two 16-bit envelope registers.
#include <algorithm>

#include "audio/sas.h"
#include "audio/sas_private.h"

// Steps a voice's envelope through the shared inline code and decodes two packed registers into
// its rates, modes and sustain level. The decoding leaves phase and level alone, so a sounding
// voice goes on from where it is with the new settings.
void SasEnvelope::apply_curve(i32 mode, i32 rate) { envelope_apply_curve(*this, mode, rate); }

void SasEnvelope::step() { envelope_step(*this); }

void sas_adsr_from_registers(SasEnvelope& env, u16 adsr1, u16 adsr2) {
  const u32 a = adsr1;
  const u32 b = adsr2;

  // The all-ones field means rate 0, an attack that never rises; other fields get at least 1,
  // however far the shift goes.
  if (((a >> 8) & 0x7F) == 0x7F) {
    env.attack_rate = 0;
  } else {
    // The XOR turns 0..3 into 7..4 times 0x4000000: with no shift, 0 gives 0x1C000000 and reaches
    // full in 3 linear steps.
    u32 rate = ((((a >> 8) & 3) << 26) ^ 0x1C000000u) >> ((a >> 10) & 0x1F);
    env.attack_rate = static_cast<i32>(std::max<u32>(rate, 1));
  }
  env.attack_mode = static_cast<i32>((a >> 14) & 2);

  const u32 d = (a >> 4) & 0xF;
  env.decay_rate = d == 0 ? 0x7FFFFFFF : static_cast<i32>(0x80000000u >> d);
  env.decay_mode = SAS_CURVE_EXPONENTIAL_DOWN;

  // A field of 0 gives 1/16 of full and 15 gives full.
  env.sustain_level = static_cast<i32>(((a & 0xF) << 26) + 0x4000000u);

  if (((b >> 6) & 0x7F) == 0x7F) {
    env.sustain_rate = 0;
  } else {
    u32 rate;
    if ((b & 0xC000) == 0xC000) {
      rate = ((((b >> 6) & 3) << 24) ^ 0x7000000u) >> ((b >> 8) & 0x1F);
    } else {
      rate = ((((b >> 6) & 3) << 26) ^ 0x1C000000u) >> ((b >> 8) & 0x1F);
    }
    env.sustain_rate = static_cast<i32>(std::max<u32>(rate, 1));
  }
  env.sustain_mode = static_cast<i32>((b >> 14) & 3);

  const u32 e = b & 0x1F;
  const bool exponential = (b & 0x20) != 0;
  // A field of 31 gives rate 0: after key-off the level stays put, and a voice above level 0
  // sounds until its data ends.
  if (e == 31) {
    env.release_rate = 0;
    env.release_mode = exponential ? SAS_CURVE_EXPONENTIAL_DOWN : SAS_CURVE_LINEAR_DOWN;
  } else if (exponential) {
    env.release_rate = e == 0 ? 0x7FFFFFFF : static_cast<i32>(0x80000000u >> e);
    env.release_mode = SAS_CURVE_EXPONENTIAL_DOWN;
  } else {
    if (e == 30)
      env.release_rate = 0x40000000;
    else if (e == 29)
      env.release_rate = 1;
    else
      env.release_rate = static_cast<i32>(0x10000000u >> e);
    env.release_mode = SAS_CURVE_LINEAR_DOWN;
  }
}
