/*
 * Checks the scripted accelerometer on a manual clock: readings come at the requested interval and
 * carry the tilt set on the kit that made the sensor. The fixture collects copies of the update
 * events, so tests can count them and look into them after advancing the clock. Further tests
 * cover sensors and kits that are gone, lack of support, and the default service.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Clock.h"
#include "device/Accelerometer.h"
#include "device/Services.h"

namespace {

using device::AccelerometerEvent;

class ScriptedAccelerometerTest : public ::testing::Test {
 protected:
  void SetUp() override { core::Clock::install(clock); }
  void TearDown() override { core::Clock::install(nullptr); }

  // The caller must hold on to the returned sensor, because a dropped one delivers nothing more.
  std::shared_ptr<device::Accelerometer> listen(device::AccelerometerKit& k) {
    auto a = k.create();
    a->addEventListener(device::Accelerometer::UPDATE, nullptr, "t",
                        [this](core::Event& e) { got.push_back(static_cast<AccelerometerEvent&>(e)); });
    return a;
  }

  std::shared_ptr<core::ManualClock> clock = std::make_shared<core::ManualClock>();
  std::vector<AccelerometerEvent> got;
};

TEST_F(ScriptedAccelerometerTest, ReadsTheTiltAtItsIntervalOnTheClock) {
  device::ScriptedAccelerometerKit kit;
  auto a = listen(kit);
  EXPECT_EQ(a->requestedUpdateInterval(), device::AccelerometerKit::kDefaultIntervalMs);
  // One millisecond short of the default interval of 100, so the first reading must not be there
  // yet.
  clock->advance(99);
  EXPECT_TRUE(got.empty());
  clock->advance(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].accelerationY, 1);  // upright
  EXPECT_EQ(got[0].timestamp, 100);

  kit.setTilt(0.5, -0.5, 0.7);
  a->setRequestedUpdateInterval(40);
  clock->advance(40);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].accelerationX, 0.5);
  EXPECT_EQ(got[1].accelerationZ, 0.7);

  kit.nudge(0.8, -0.8, 0);
  // The nudge adds to the tilt and the sum is held within -1..1: 0.5 + 0.8 = 1.3 becomes 1, and
  // -1.3 becomes -1.
  EXPECT_EQ(kit.tiltX(), 1);
  EXPECT_EQ(kit.tiltY(), -1);
  clock->advance(400);
  // 400 ms at an interval of 40 give 10 readings on top of the 2 before.
  EXPECT_EQ(got.size(), 12u);
}

TEST_F(ScriptedAccelerometerTest, DroppedSensorsAndAGoneKitFallSilent) {
  auto kit = std::make_unique<device::ScriptedAccelerometerKit>();
  auto a = listen(*kit);
  auto b = listen(*kit);
  b.reset();
  clock->advance(100);
  EXPECT_EQ(got.size(), 1u);
  // Sensor a is still held here, but without its kit it has to fall silent and not reach for the
  // tilt.
  kit.reset();
  clock->advance(1000);
  EXPECT_EQ(got.size(), 1u);
}

TEST_F(ScriptedAccelerometerTest, UnsupportedMakesNothing) {
  device::ScriptedAccelerometerKit kit;
  kit.supported = false;
  EXPECT_FALSE(kit.isSupported());
  EXPECT_EQ(kit.create(), nullptr);
  device::QtAccelerometerKit qt;
  // Whether the machine has a real sensor is unknown, so the result is checked only where there is
  // none.
  if (!qt.isSupported()) {
    EXPECT_EQ(qt.create(), nullptr);
  }
}

TEST(AccelerometerServices, TheDefaultIsTheScriptedTilt) {
  // Services are shared by the whole process; resetting before and after keeps this test
  // independent of its neighbours.
  device::Services::reset();
  EXPECT_TRUE(dynamic_cast<device::ScriptedAccelerometerKit*>(&device::Services::accelerometer()));
  device::Services::reset();
}

}  // namespace
