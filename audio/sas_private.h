#pragma once
// Internals shared by the synthesizer's units.
#include <algorithm>

#include "audio/sas.h"

// Prints the three check lines "[SAS_ASSERT]: <condition>", the message and
// an empty line on standard output.
void sas_assert_fail(const char* condition, const char* message);

// l + r, at most full. A rising curve stops at full: the gain goes no
// higher, and a note held for days would otherwise carry its level past
// what 64 bits hold.
inline i64 envelope_rise(i64 l, i64 r) { return l >= SAS_ENVELOPE_FULL - r ? SAS_ENVELOPE_FULL : l + r; }

// Envelope curve step and phase step, inline for the render loop.
inline void envelope_apply_curve(SasEnvelope& e, i32 mode, i32 rate) {
  const i64 r = rate;
  const i64 l = e.level;
  switch (mode) {
    case SAS_CURVE_LINEAR_UP: e.level = envelope_rise(l, r); break;
    case SAS_CURVE_LINEAR_DOWN: e.level = l - r; break;
    case SAS_CURVE_BENT_UP: e.level = envelope_rise(l, l <= 0x30000000 ? r : r / 4); break;
    case SAS_CURVE_EXPONENTIAL_DOWN: {
      // The curves towards 0 and towards full start from full at most: the
      // curve towards full ends a little above it, and a level far past
      // full would make the product overflow and the note never fade.
      const i64 lf = std::min(l, SAS_ENVELOPE_FULL);
      i64 t = std::min<i64>(r, 0x7FFFFFFC);
      i64 q = t + 3;
      if (q < 0) q = t + 6;
      e.level = lf - (q >> 2) + (((SAS_ENVELOPE_FULL - lf) * r) >> 32);
      break;
    }
    case SAS_CURVE_EXPONENTIAL_UP: {
      const i64 lf = std::min(l, SAS_ENVELOPE_FULL);
      e.level = lf + (((SAS_ENVELOPE_FULL - lf) * r) >> 32) + 0x4000;
      break;
    }
    case SAS_CURVE_DIRECT: e.level = r; break;
    default: sas_assert_fail("false", "Unsopported Curve Mode"); break;
  }
}

// Once per output frame, after the frame's gain was taken.
inline void envelope_step(SasEnvelope& e) {
  switch (e.phase) {
    case SAS_PHASE_KEY_ON:
      e.level = 0;
      e.phase = SAS_PHASE_KEY_ON_DELAY;
      break;
    case SAS_PHASE_KEY_ON_DELAY:
      // The level counts the delay frames.
      if (e.level == 30) {
        e.level = 0;
        e.phase = SAS_PHASE_ATTACK;
      } else {
        e.level += 1;
      }
      break;
    case SAS_PHASE_ATTACK:
      envelope_apply_curve(e, e.attack_mode, e.attack_rate);
      if (e.level >= SAS_ENVELOPE_FULL) {
        e.level = SAS_ENVELOPE_FULL;
        e.phase = SAS_PHASE_DECAY;
      }
      break;
    case SAS_PHASE_DECAY:
      envelope_apply_curve(e, e.decay_mode, e.decay_rate);
      if (e.level < e.sustain_level) e.phase = SAS_PHASE_SUSTAIN;
      break;
    case SAS_PHASE_SUSTAIN:
      envelope_apply_curve(e, e.sustain_mode, e.sustain_rate);
      if (e.level <= 0) {
        e.level = 0;
        e.phase = SAS_PHASE_RELEASE;
      }
      break;
    case SAS_PHASE_RELEASE:
      envelope_apply_curve(e, e.release_mode, e.release_rate);
      if (e.level <= 0) {
        e.level = 0;
        e.phase = SAS_PHASE_OFF;
      }
      break;
    default: break;
  }
}
