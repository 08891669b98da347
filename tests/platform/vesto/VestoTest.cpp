/*
 * Checks when a scene creates its root, how it shares a layer's context notice with other
 * listeners, and when frames reach its stage. Construction just queues work, so the tests run the
 * pending loop before they expect a root. The fixture's factory counts and logs each root, which
 * makes both the order and the number of creations visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FrameHub.h"
#include "core/Loop.h"
#include "vesto/Vesto.h"

namespace {

using vesto::GpuLayer;
using vesto::Vesto;

// A root that records its set-up on the stage.
class Root : public vesto::Sprite {
 public:
  Root() {
    addEventListener(ADDED_TO_STAGE, this, "setUp", [this](core::Event&) { setUp = true; });
  }
  bool setUp = false;
};

class VestoTest : public ::testing::Test {
 protected:
  // The loop is shared by all tests, so notices still queued are run here, while the fixture's
  // layer is alive, and don't leak into the next test.
  void TearDown() override { core::Loop::runPending(); }
  std::shared_ptr<GpuLayer> layer = std::make_shared<GpuLayer>();
  std::vector<std::string> log;
  int roots = 0;
  Vesto::RootFactory factory = [this] {
    ++roots;
    log.push_back("root");
    return std::make_shared<Root>();
  };
};

TEST_F(VestoTest, TheRootExistsOnTheStageBeforeContextListenersRunOnceAndLater) {
  auto scene = std::make_shared<Vesto>(factory, *layer, QRectF(0, 0, 320, 480));
  layer->addEventListener(GpuLayer::CONTEXT3D_CREATE, nullptr, "app", [&](core::Event&) {
    auto root = std::dynamic_pointer_cast<Root>(scene->root());
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->setUp);
    EXPECT_EQ(scene->stage().getChildAt(0), root);
    log.push_back("context");
  });
  EXPECT_TRUE(log.empty()) << "nothing happens inside the constructor";
  EXPECT_EQ(scene->root(), nullptr);
  EXPECT_FALSE(layer->hasContext());
  layer->requestContext();  // the host asks as well: still one notice

  core::Loop::runPending();
  EXPECT_EQ(log, (std::vector<std::string>{"root", "context"}));
  EXPECT_TRUE(layer->hasContext());
  // A repeated notice reaches neither the factory nor the app listener a second time, so the log
  // stays at two entries.
  layer->notifyContextCreated();
  layer->requestContext();
  core::Loop::runPending();
  EXPECT_EQ(roots, 1);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(scene->stage().stageWidth(), 320);
}

TEST_F(VestoTest, AnInstanceGoneBeforeTheNoticeIsNotCalled) {
  auto scene = std::make_unique<Vesto>(factory, *layer, QRectF(0, 0, 10, 10));
  int heard = 0;
  layer->addEventListener(GpuLayer::CONTEXT3D_CREATE, nullptr, "app", [&](core::Event&) { ++heard; });
  // The scene goes while its notice is still queued; running the loop afterwards must not call
  // back into it.
  scene.reset();
  core::Loop::runPending();
  EXPECT_EQ(roots, 0);
  EXPECT_EQ(heard, 1);  // the layer still reports its context
}

TEST_F(VestoTest, FramesReachTheStageOnlyWhileStarted) {
  Vesto scene(factory, *layer, QRectF(0, 0, 10, 10));
  // The root is null until the loop has run, so this has to come before the listener is added to
  // it.
  core::Loop::runPending();
  std::vector<double> frames;
  scene.root()->addEventListener(vesto::DisplayObject::ENTER_FRAME, nullptr, "f", [&](core::Event& e) {
    frames.push_back(static_cast<vesto::EnterFrameEvent&>(e).passedTime);
  });
  core::FrameHub::get().tick(0.025);
  scene.start();
  core::FrameHub::get().tick(0.04);
  scene.stop();
  core::FrameHub::get().tick(0.05);
  EXPECT_EQ(frames, std::vector<double>{0.04});
}

TEST_F(VestoTest, CurrentIsTheNewestLiveInstance) {
  GpuLayer other;
  EXPECT_EQ(Vesto::current(), nullptr);
  auto first = std::make_unique<Vesto>(factory, *layer, QRectF());
  {
    Vesto second(factory, other, QRectF());
    EXPECT_EQ(Vesto::current(), &second);
  }
  // When the newest instance goes, the older one still alive becomes current again instead of
  // null.
  EXPECT_EQ(Vesto::current(), first.get());
  first.reset();
  EXPECT_EQ(Vesto::current(), nullptr);
}

}  // namespace
