#pragma once

#include <QImage>
#include <QRect>
#include <vector>

#include "vesto/DisplayObject.h"
#include "vesto/EmitterDescription.h"
#include "vesto/Texture.h"

namespace vesto {

// Particles from one emitter, drawn with one picture.
// - Frames: on a started stage the system follows the stage's frames (ENTER_FRAME, so the one
//   clock): live particles age, move under their speed and gravity, and change size and colour
//   from their start to their end values; new ones are born at the emitter while it runs.
//   Off the stage nothing moves.
// - start() runs the emitter (emissionRate particles a second, spread evenly over the frames,
//   never more than maxParticles alive); stop() only ends the emission: live particles run out.
// - Particles live in the system's own space: moving the emitter moves where the next ones
//   are born, not the ones alive.
// - Each particle is the picture scaled to its size (a square of that width), multiplied by its
//   colour, centred on its place, mixed in the description's blend mode (the system's blend
//   mode). A particle whose size or alpha reaches 0 draws nothing.
// - The tree is marked changed on every frame that has live particles, and not otherwise.
// - Particles take no touches.
class ParticleSystem : public DisplayObject {
 public:
  ParticleSystem(EmitterDescription description, TexturePtr texture);

  const EmitterDescription& description() const { return description_; }
  const TexturePtr& texture() const { return texture_; }

  // Starts emitting (no-op while running); stop() ends it.
  void start();
  void stop();
  bool isEmitting() const { return emitting_; }

  // Where particles are born, in the system's space.
  double emitterX() const { return emitterX_; }
  double emitterY() const { return emitterY_; }
  void setEmitterPosition(double x, double y);

  int numParticles() const { return static_cast<int>(particles_.size()); }

  // Steps the system by passed seconds as a frame of the stage does.
  void advanceTime(double passedSeconds);

  void render(RenderContext& ctx) override;
  DisplayObject* hitTest(QPointF localPoint) override;
  void dispose() override;

 protected:
  QRectF localRect() const override { return QRectF(bounds_); }

 private:
  struct Particle {
    float x, y, vx, vy;
    float age, life;
    float size, sizeStep;           // step: change a second
    float red, green, blue, alpha;  // 0..1
    float redStep, greenStep, blueStep, alphaStep;
  };
  // The picture at halving sizes, down to a few pixels: a particle larger than the sizes drawn
  // ahead samples the smallest one at least as large as itself.
  struct Level {
    QImage image;
  };

  void spawn();
  void updateBounds();
  void drawParticle(const Particle& p, const QRect& box, BlendMode mode);

  EmitterDescription description_;
  TexturePtr texture_;
  std::vector<Level> levels_;
  std::vector<QImage> exact_;  // by width: the picture at that size, for the sizes the description uses
  std::vector<Particle> particles_;
  double emitterX_ = 0, emitterY_ = 0;
  double emitDue_ = 0;  // seconds of emission not yet turned into particles
  bool emitting_ = false;
  QRect bounds_;   // of the live particles, whole pixels of the system's space
  QImage buffer_;  // the particles of a frame, drawn onto the target at once
  std::vector<int> columns_;
};

}  // namespace vesto
