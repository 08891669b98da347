#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "vesto/DisplayObject.h"

namespace vesto {

// A particle colour: red, green, blue and alpha, each 0..1 (not premultiplied).
struct ParticleColour {
  double red = 1, green = 1, blue = 1, alpha = 1;
};

// How a particle emitter emits and how its particles live, as read from an emitter description.
// Every "variance" widens its value to a range of value - variance .. value + variance, drawn
// anew for each particle from the app's random source.
struct EmitterDescription {
  double emissionRate = 40;                      // particles a second while the emitter runs
  int maxParticles = 200;                        // live particles at most; emission waits while they are all in use
  double lifespan = 1, lifespanVariance = 0;     // seconds
  double speed = 100, speedVariance = 0;         // pixels a second at birth
  double angle = -90, angleVariance = 0;         // degrees of the direction at birth; 0 right, 90 down
  double gravityX = 0, gravityY = 0;             // pixels a second per second, the same for all
  double startSize = 32, startSizeVariance = 0;  // the particle picture's width (and height) at birth
  double endSize = 32, endSizeVariance = 0;      // ... and at the end of its life
  ParticleColour startColour, startColourVariance{0, 0, 0, 0};
  ParticleColour endColour{1, 1, 1, 0}, endColourVariance{0, 0, 0, 0};
  BlendMode blend = BlendMode::Normal;  // how the particles mix with what lies below them

  // The bounds of what a description may ask for; values outside are brought to them.
  static constexpr int kMaxParticles = 2000;
  static constexpr double kMaxEmissionRate = 2000;
  static constexpr double kMaxLifespan = 30;
  static constexpr double kMaxSpeed = 10000;
  static constexpr double kMaxGravity = 100000;
  static constexpr double kMaxSize = 256;
  // Bytes a description file may have.
  static constexpr qint64 kMaxBytes = 16 * 1024;

  // Reads a description (the format is written out beside the reader). nullopt, with the reason
  // in error, for a document that is not one: not well-formed XML, too large or too deep, or a
  // root element other than <emitter>. Within an accepted document every missing or unreadable
  // value keeps its default and every value out of bounds is brought to the nearest bound.
  static std::optional<EmitterDescription> fromXml(const QByteArray& bytes, QString* error = nullptr);
};

}  // namespace vesto
