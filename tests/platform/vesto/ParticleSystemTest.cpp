/*
 * Checks how emitter settings are read from XML and how a particle system plays them. The reading
 * tests pass small documents in and compare the fields that come out, including clamped values,
 * fallbacks and refusals. The playing tests fill a description in code, put a system on a shared
 * stage, start it and step the stage in frames of 0.04 s. They then look at particle counts,
 * bounds, the stage's change counter or rendered pixels. A fixed random source is installed before
 * each of them, so positions and colours can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "core/Random.h"
#include "vesto/EmitterDescription.h"
#include "vesto/ParticleSystem.h"
#include "vesto/Renderer.h"
#include "vesto/Stage.h"

namespace {

using vesto::BlendMode;
using vesto::EmitterDescription;
using vesto::ParticleSystem;

// A random source that always answers the same number (0.5: every variance gives its value).
class FixedRandom : public core::Random {
 public:
  explicit FixedRandom(double v) : value(v) {}
  double next() override { return value; }
  double value;
};

// Wraps the settings in the root element, so a case lists only what it is about. The result is
// empty when the document is refused.
std::optional<EmitterDescription> read(const std::string& body) {
  return EmitterDescription::fromXml(QByteArray::fromStdString("<emitter>" + body + "</emitter>"));
}

TEST(EmitterDescriptionTest, ReadsEverySettingAndKeepsDefaultsForWhatIsMissing) {
  // The blend name has spaces and a capital and must still match; the unknown element must be
  // skipped without refusing the rest.
  const auto d = read(R"(<emissionRate value="80"/><maxParticles value="300"/>
      <lifespan value="0.9" variance="0.3"/><speed value="140" variance="60"/>
      <angle value="-45" variance="10"/><gravity x="5" y="300"/>
      <startSize value="28" variance="8"/><endSize value="6" variance="2"/>
      <startColour red="1" green="0.5" blue="0.25" alpha="0.75"/>
      <startColourVariance red="0.1" green="0.2" blue="0.3" alpha="0.4"/>
      <endColour red="0" green="1" blue="0" alpha="0"/>
      <endColourVariance red="0.5" green="0" blue="0" alpha="0"/>
      <blend value=" Screen "/><unknown value="1"/>)");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->emissionRate, 80);
  EXPECT_EQ(d->maxParticles, 300);
  EXPECT_EQ(d->lifespan, 0.9);
  EXPECT_EQ(d->lifespanVariance, 0.3);
  EXPECT_EQ(d->speed, 140);
  EXPECT_EQ(d->speedVariance, 60);
  EXPECT_EQ(d->angle, -45);
  EXPECT_EQ(d->angleVariance, 10);
  EXPECT_EQ(d->gravityX, 5);
  EXPECT_EQ(d->gravityY, 300);
  EXPECT_EQ(d->startSize, 28);
  EXPECT_EQ(d->startSizeVariance, 8);
  EXPECT_EQ(d->endSize, 6);
  EXPECT_EQ(d->endSizeVariance, 2);
  EXPECT_EQ(d->startColour.green, 0.5);
  EXPECT_EQ(d->startColour.alpha, 0.75);
  EXPECT_EQ(d->startColourVariance.blue, 0.3);
  EXPECT_EQ(d->endColour.green, 1);
  EXPECT_EQ(d->endColourVariance.red, 0.5);
  EXPECT_EQ(d->blend, BlendMode::Screen);

  // A root with no settings is a valid description, not an error.
  const auto empty = read("");
  ASSERT_TRUE(empty);
  const EmitterDescription defaults;
  EXPECT_EQ(empty->emissionRate, defaults.emissionRate);
  EXPECT_EQ(empty->maxParticles, defaults.maxParticles);
  EXPECT_EQ(empty->endColour.alpha, defaults.endColour.alpha);
  EXPECT_EQ(empty->blend, BlendMode::Normal);
}

// The member pointer lets one loop check different fields. Colour channels and the blend mode are
// not direct double members, so they are checked after the loop.
struct BoundCase {
  const char* body;
  double EmitterDescription::*field;
  double expected;
};

TEST(EmitterDescriptionTest, ValuesOutOfBoundsOrUnreadableAreTamed) {
  const EmitterDescription defaults;
  // Two outcomes are told apart here. A finite number beyond a bound moves to that bound: -3
  // becomes 0, and even 1e300 becomes the largest gravity. Text that gives no finite number, such
  // as "fast", "inf" or "nan", leaves the default.
  const BoundCase cases[] = {
      {R"(<emissionRate value="1e9"/>)", &EmitterDescription::emissionRate, EmitterDescription::kMaxEmissionRate},
      {R"(<emissionRate value="-3"/>)", &EmitterDescription::emissionRate, 0},
      {R"(<emissionRate value="fast"/>)", &EmitterDescription::emissionRate, defaults.emissionRate},
      {R"(<lifespan value="inf"/>)", &EmitterDescription::lifespan, defaults.lifespan},
      {R"(<lifespan value="nan"/>)", &EmitterDescription::lifespan, defaults.lifespan},
      {R"(<lifespan value="1" variance="-2"/>)", &EmitterDescription::lifespanVariance, 0},
      {R"(<speed value="-1e7"/>)", &EmitterDescription::speed, -EmitterDescription::kMaxSpeed},
      {R"(<startSize value="5000"/>)", &EmitterDescription::startSize, EmitterDescription::kMaxSize},
      {R"(<gravity y="1e300"/>)", &EmitterDescription::gravityY, EmitterDescription::kMaxGravity},
  };
  for (const auto& c : cases) {
    const auto d = read(c.body);
    ASSERT_TRUE(d) << c.body;
    EXPECT_EQ((*d).*c.field, c.expected) << c.body;
  }
  EXPECT_EQ(read(R"(<maxParticles value="1000000"/>)")->maxParticles, EmitterDescription::kMaxParticles);
  EXPECT_EQ(read(R"(<startColour red="7" alpha="-1"/>)")->startColour.red, 1);
  EXPECT_EQ(read(R"(<startColour red="7" alpha="-1"/>)")->startColour.alpha, 0);
  EXPECT_EQ(read(R"(<blend value="add"/>)")->blend, BlendMode::Normal);
}

TEST(EmitterDescriptionTest, RefusesWhatIsNotADescription) {
  // Well-formed, but its two tags put it 19 bytes over the limit, so only the length can be the
  // reason for refusal.
  const QByteArray big = "<emitter>" + QByteArray(int(EmitterDescription::kMaxBytes), ' ') + "</emitter>";
  // The last document is refused for its nesting: an unknown element by itself is accepted, as the
  // first test shows.
  for (const QByteArray& doc : {QByteArray("not xml"), QByteArray("<particles/>"), QByteArray("<emitter>"), big,
                                QByteArray("<emitter><a><b><c><d/></c></b></a></emitter>")}) {
    QString why;
    EXPECT_FALSE(EmitterDescription::fromXml(doc, &why)) << doc.left(40).toStdString();
    EXPECT_FALSE(why.isEmpty());
  }
}

// A system on a 100x100 black stage at 25 frames a second, on a fixed random source.
class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { core::Random::install(std::make_shared<FixedRandom>(0.5)); }
  void TearDown() override { core::Random::install(nullptr); }

  // The system must keep its own copy of the description, because tests change d and reuse it for
  // the next system.
  std::shared_ptr<ParticleSystem> make(const EmitterDescription& d, vesto::TexturePtr texture = nullptr) {
    auto ps = std::make_shared<ParticleSystem>(d, texture);
    stage->addChild(ps);
    return ps;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) stage->advanceTime(0.04);
  }
  // Draws the stage anew on each call, without advancing time, so several calls look at the same
  // moment. Alpha is masked off to compare with plain 0xRRGGBB values.
  QRgb pixel(int x, int y) {
    vesto::Renderer::render(*stage, target, QSize(100, 100), true);
    return target.pixel(x, y) & 0xFFFFFF;
  }

  std::shared_ptr<vesto::Stage> stage = std::make_shared<vesto::Stage>(100, 100);
  QImage target;
};

TEST_F(ParticleSystemTest, EmitsAtTheEmitterWhileRunningAndLiveParticlesRunOutAfterStop) {
  EmitterDescription d;
  d.emissionRate = 25;  // one a frame
  d.lifespan = 0.42;    // gone at the 11th frame after birth
  d.speed = 100;        // 4 px a frame
  d.angle = 0;
  d.startSize = d.endSize = 2;
  auto ps = make(d);
  frames(3);
  EXPECT_EQ(ps->numParticles(), 0) << "nothing before start";
  ps->setEmitterPosition(10, 20);
  ps->start();
  frames(1);
  EXPECT_EQ(ps->numParticles(), 1);
  // With a single particle the centre of the bounds is its position, whatever margin the bounds
  // have.
  EXPECT_EQ(ps->getBounds(stage.get()).center(), QPointF(10, 20));
  ps->setEmitterPosition(50, 80);  // only the next ones are born there
  frames(2);
  EXPECT_EQ(ps->numParticles(), 3);
  const QRectF spread = ps->getBounds(stage.get());
  // The first moved 8 px to the right, the second 4 px from its birth place, the third is new.
  EXPECT_EQ(spread, QRectF(QPointF(18 - 2, 20 - 2), QPointF(54 + 2, 80 + 2)));
  // 23 are born by now. After 10 frames a particle is 0.40 s old and lives; after 11 it is 0.44 s
  // old, past 0.42, and gone.
  frames(20);
  EXPECT_EQ(ps->numParticles(), 11) << "born this frame and in the ten before";

  const auto live = stage->treeChanges();
  frames(1);
  EXPECT_NE(stage->treeChanges(), live) << "live particles move on every frame";

  ps->stop();
  // The last one was born in the frame just before the stop, so it alone outlives these ten
  // frames.
  frames(10);
  EXPECT_EQ(ps->numParticles(), 1);
  frames(1);
  EXPECT_EQ(ps->numParticles(), 0);
  // Read after the last particle has gone, so that the change made by its going is not counted.
  const auto quiet = stage->treeChanges();
  frames(5);
  EXPECT_EQ(stage->treeChanges(), quiet) << "no particles: nothing to draw again";

  // Off the stage nothing moves.
  ps->start();
  ps->removeFromParent();
  frames(5);
  EXPECT_EQ(ps->numParticles(), 0);
}

TEST_F(ParticleSystemTest, NeverMoreThanItsMostAndASlowRateSpreadsOverFrames) {
  EmitterDescription d;
  d.emissionRate = 2000;
  d.maxParticles = 50;
  d.lifespan = 30;
  auto ps = make(d);
  ps->start();
  // At 2000 a second this one frame is worth two million births; the limit must hold them to 50.
  stage->advanceTime(1000);
  EXPECT_EQ(ps->numParticles(), 50);
  d.lifespan = 0.1;
  d.emissionRate = 10;
  d.maxParticles = 3;
  auto slow = make(d);
  slow->start();
  // Each frame is worth 0.4 of a particle. The fractions must be carried over: 0.4, 0.8, then 1.2
  // gives the first birth.
  frames(1);
  EXPECT_EQ(slow->numParticles(), 0);
  frames(2);  // 0.12 s: one due
  EXPECT_EQ(slow->numParticles(), 1);
}

TEST_F(ParticleSystemTest, ParticlesMoveUnderGravityAndChangeSizeAndColourOverTheirLife) {
  EmitterDescription d;
  d.emissionRate = 25;
  d.lifespan = 1;
  d.speed = 0;
  d.gravityY = 250;  // after n frames: v = 10 n px/s, y moved by 0.4 n(n+1)/2 px
  d.startSize = 10;
  d.endSize = 0;
  d.startColour = {1, 0, 0, 1};
  d.endColour = {0, 0, 1, 1};
  auto ps = make(d);
  ps->setEmitterPosition(50, 20);
  ps->start();
  frames(1);
  // Stopping after one birth leaves a single particle to follow; later ones would cover the start
  // point, which must be black at the end.
  ps->stop();
  EXPECT_EQ(pixel(50, 20), 0xFF0000u);
  EXPECT_EQ(pixel(56, 20), 0x000000u) << "10 px across";
  // Speed grows before the move in each frame, hence 0.4 * 78 = 31.2 px; moving first would give
  // 26.4. The centre is then at y 51.2, red is 0.52 * 255 = 133 and blue 0.48 * 255 = 122.
  frames(12);  // 0.48 of its life: 5 px across, 48 % of the way to blue, 31.2 px down
  const QRgb mid = pixel(50, 51);
  EXPECT_NEAR(qRed(mid), 133, 2);
  EXPECT_NEAR(qBlue(mid), 122, 2);
  EXPECT_EQ(pixel(50, 46), 0x000000u);
  EXPECT_EQ(pixel(50, 20), 0x000000u);
}

TEST_F(ParticleSystemTest, ThePictureIsTintedAndScreenBlendingBrightens) {
  // A picture of white on its left half, clear on its right.
  QImage half(8, 8, QImage::Format_ARGB32_Premultiplied);
  half.fill(0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) half.setPixel(x, y, 0xFFFFFFFFu);
  const auto picture = vesto::Texture::fromImage(half);
  stage->setColor(0x404040);
  EmitterDescription d;
  d.emissionRate = 25;
  d.speed = 0;
  d.startSize = d.endSize = 16;
  d.startColour = d.endColour = {0, 1, 0, 0.5};
  auto normal = make(d, picture);
  normal->setEmitterPosition(30, 50);
  // Set after the first system was made, so that one stays with normal blending.
  d.blend = BlendMode::Screen;
  auto screen = make(d, picture);
  screen->setEmitterPosition(70, 50);
  // Two at once on one place: screen mixes them with each other too.
  d.emissionRate = 50;
  d.startColour = d.endColour = {0, 0.5, 0, 1};
  auto pair = make(d, picture);
  pair->setEmitterPosition(50, 20);
  for (auto& ps : {normal, screen, pair}) ps->start();
  frames(1);
  // The green value below needs both particles: one alone would give about 160 instead of 208.
  ASSERT_EQ(pair->numParticles(), 2);
  EXPECT_NEAR(qGreen(pixel(45, 20)), 208, 2);  // 128 screen 128 = 192, then screen 0x40
  const QRgb over = pixel(25, 50), brightened = pixel(65, 50);
  EXPECT_NEAR(qGreen(over), 0x40 / 2 + 128, 2);  // half green over grey
  EXPECT_NEAR(qRed(over), 0x20, 2);
  EXPECT_NEAR(qGreen(brightened), 0x40 + 128 - 0x40 * 128 / 255, 2);  // screen: a + b - a b
  // Red is what tells the two modes apart. Green comes to about 160 either way, but normal
  // blending halves the grey's red to 0x20 while screen keeps it at 0x40.
  EXPECT_NEAR(qRed(brightened), 0x40, 2);
  EXPECT_EQ(pixel(35, 50), 0x404040u) << "the clear half of the picture";
}

TEST_F(ParticleSystemTest, ALargeParticleSamplesThePictureAcrossItsWholeSize) {
  QImage half(64, 64, QImage::Format_ARGB32_Premultiplied);
  half.fill(0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 32; ++x) half.setPixel(x, y, 0xFFFFFFFFu);
  EmitterDescription d;
  d.emissionRate = 25;
  d.speed = 0;
  // Centred at 50, it spans -50 to 150 and covers the whole stage, with the picture's edge at x =
  // 50. One picture pixel is about 3 px wide here, so samples 5 px from the edge stay clear of
  // smoothing.
  d.startSize = d.endSize = 200;  // beyond the sizes drawn ahead
  d.startColour = d.endColour = {1, 0, 0, 1};
  auto ps = make(d, vesto::Texture::fromImage(half));
  ps->setEmitterPosition(50, 50);
  ps->start();
  frames(1);
  for (int y : {0, 50, 99}) {
    EXPECT_EQ(pixel(0, y), 0xFF0000u) << y;
    EXPECT_EQ(pixel(45, y), 0xFF0000u) << y;
    EXPECT_EQ(pixel(55, y), 0x000000u) << y;
    EXPECT_EQ(pixel(99, y), 0x000000u) << y;
  }
}

}  // namespace
