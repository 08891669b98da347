// The particle emitter description: read into an emitter whose every number stays within the
// bounds the particle system relies on, or refused.
#include <cmath>

#include "FuzzSupport.h"
#include "vesto/EmitterDescription.h"

namespace {

using vesto::EmitterDescription;

// Both bounds are inclusive, and NaN or an infinity fails too. The condition text is the same for
// each caller, so the message adds the field's label and value, such as "angle = 361".
void within(double v, double lo, double hi, const char* what) {
  FUZZ_CHECK(std::isfinite(v) && v >= lo && v <= hi, QStringLiteral("%1 = %2").arg(QLatin1String(what)).arg(v));
}

// The four channels share one label, so a failure tells the colour and the value but not the
// channel.
void colour(const vesto::ParticleColour& c, const char* what) {
  for (double v : {c.red, c.green, c.blue, c.alpha}) within(v, 0, 1, what);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QString error;
  const auto d = EmitterDescription::fromXml(fuzz::bytes(data, size), &error);
  // A refusal is a valid outcome only if it comes with a reason.
  if (!d) {
    FUZZ_CHECK(!error.isEmpty());
    return 0;
  }
  // Reached only for accepted input, so this proves that anything longer than the limit was
  // refused.
  FUZZ_CHECK(size <= static_cast<size_t>(EmitterDescription::kMaxBytes));
  within(d->emissionRate, 0, EmitterDescription::kMaxEmissionRate, "emissionRate");
  FUZZ_CHECK(d->maxParticles >= 0 && d->maxParticles <= EmitterDescription::kMaxParticles);
  within(d->lifespan, 0, EmitterDescription::kMaxLifespan, "lifespan");
  within(d->lifespanVariance, 0, EmitterDescription::kMaxLifespan, "lifespanVariance");
  // Speed, angle and gravity may be negative; a variance may not.
  within(d->speed, -EmitterDescription::kMaxSpeed, EmitterDescription::kMaxSpeed, "speed");
  within(d->speedVariance, 0, EmitterDescription::kMaxSpeed, "speedVariance");
  within(d->angle, -360, 360, "angle");
  within(d->angleVariance, 0, 360, "angleVariance");
  within(d->gravityX, -EmitterDescription::kMaxGravity, EmitterDescription::kMaxGravity, "gravityX");
  within(d->gravityY, -EmitterDescription::kMaxGravity, EmitterDescription::kMaxGravity, "gravityY");
  for (double v : {d->startSize, d->startSizeVariance, d->endSize, d->endSizeVariance})
    within(v, 0, EmitterDescription::kMaxSize, "size");
  // Colours and variances are checked separately, not as sums: 0.8 with a variance of 0.5 passes.
  colour(d->startColour, "startColour");
  colour(d->startColourVariance, "startColourVariance");
  colour(d->endColour, "endColour");
  colour(d->endColourVariance, "endColourVariance");
  return 0;
}
