/*
 * Pins down what the event classes promise to code that sends and listens by type string: each
 * listed constant spells its own name, events bubble unless told otherwise, unset payload has
 * known defaults, and clone() keeps the subclass with its data. The tests build events directly
 * and dispatch none, so they need no stage, clock or fixture and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "events/CommonEvents.h"
#include "events/CursorEvents.h"
#include "events/LoadEvents.h"
#include "events/MoodEvents.h"
#include "events/NavEvents.h"
#include "events/PhotoBoothEvents.h"
#include "events/SensorEvents.h"
#include "events/ShareEvents.h"
#include "events/SynchroEvents.h"
#include "events/VideoEvents.h"

namespace {

// Pairs a constant's runtime value with its spelling in the source. The value is held by
// reference, so it has to refer to a string that outlives the table, as a static class member
// does.
struct Constant {
  const std::string& value;
  const char* name;
};

// One argument yields both sides: CONSTANT(NavEvents, NavEvent_LOAD) becomes
// Constant{NavEvents::NavEvent_LOAD, "NavEvent_LOAD"}. The expected text therefore can't drift
// from the identifier through a typing slip in the table.
#define CONSTANT(Type, Name) Constant{Type::Name, #Name}

// Because each value equals its identifier and the listed identifiers all differ, no two of these
// events can share a type string and reach each other's listeners. The irregular spellings count
// too: SynchroEvent_PROGRESS has no "s" after "Event", and the ShareEvents names start in lower
// case.
TEST(EventTypes, EveryConstantIsItsOwnName) {
  const std::vector<Constant> constants = {
      CONSTANT(NavEvents, NavEvent_LOAD), CONSTANT(NavEvents, NavEvent_READY),
      CONSTANT(NavEvents, NavEvent_MOVE_ON_X), CONSTANT(NavEvents, NavEvent_MOVE_ON_Y),
      CONSTANT(NavEvents, NavEvent_PAUSE), CONSTANT(NavEvents, NavEvent_RESUME),
      CONSTANT(NavEvents, NavEvent_PAUSE_TOUCH), CONSTANT(NavEvents, NavEvent_RESUME_TOUCH),
      CONSTANT(NavEvents, NavEvent_SET_ASPECT), CONSTANT(NavEvents, NavEvent_AUTH_AUTO_ORIENT),
      CONSTANT(NavEvents, NavEvent_UNAUTH_AUTO_ORIENT), CONSTANT(NavEvents, NavEvent_FORCE_CONTEXT3D_CREATE),
      CONSTANT(NavEvents, NavEvent_PhotoBooth_READY), CONSTANT(NavEvents, NavEvent_PhotoBooth_MOVE_ON_X),
      CONSTANT(NavEvents, NavEvent_POPUP_START), CONSTANT(NavEvents, NavEvent_POPUP_CLOSED),
      CONSTANT(NavEvents, NavEvent_STROKE_POKKO_START), CONSTANT(NavEvents, NavEvent_STROKE_POKKO_STOP),
      CONSTANT(NavEvents, NavEvent_PHOTOBOOTH_START), CONSTANT(NavEvents, NavEvent_PHOTOBOOTH_STOP),
      CONSTANT(NavEvents, NavEvent_DRIVEMODE_START), CONSTANT(NavEvents, NavEvent_DRIVEMODE_STOP),
      CONSTANT(NavEvents, NavEvent_CONFIG_START), CONSTANT(NavEvents, NavEvent_CONFIG_STOP),
      CONSTANT(NavEvents, NavEvent_DASHBOARD_START), CONSTANT(NavEvents, NavEvent_DASHBOARD_STOP),
      CONSTANT(NavEvents, NavEvent_ABOUTCARE_START), CONSTANT(NavEvents, NavEvent_ABOUTCARE_STOP),
      CONSTANT(NavEvents, NavEvent_ABOUTACCIDENT_START), CONSTANT(NavEvents, NavEvent_ABOUTACCIDENT_STOP),
      CONSTANT(NavEvents, NavEvent_DISCLAIMER_START), CONSTANT(NavEvents, NavEvent_DISCLAIMER_STOP),
      CONSTANT(NavEvents, NavEvent_PRODUCTLIST_START), CONSTANT(NavEvents, NavEvent_PRODUCTLIST_STOP),
      CONSTANT(NavEvents, NavEvent_COPYRIGHT_START), CONSTANT(NavEvents, NavEvent_COPYRIGHT_STOP),
      CONSTANT(NavEvents, NavEvent_CHOOSE_START), CONSTANT(NavEvents, NavEvent_CHOOSE_STOP),
      CONSTANT(PhotoBoothEvents, PhotoBoothEvents_READY), CONSTANT(PhotoBoothEvents, PhotoBoothEvents_REMOVE),
      CONSTANT(PhotoBoothEvents, PhotoBoothEvents_PHOTO), CONSTANT(PhotoBoothEvents, PhotoBoothEvents_MOVELEFT),
      CONSTANT(PhotoBoothEvents, PhotoBoothEvents_MOVERIGHT),
      CONSTANT(PhotoBoothEvents, PhotoBoothEvents_CHOOSEFOREGROUND),
      CONSTANT(PhotoBoothEvents, PhotoBoothEvents_CHANGE_PHOTO),
      CONSTANT(ShareEvents, shareEvents_SHARE), CONSTANT(ShareEvents, shareEvents_CLOSE),
      CONSTANT(ShareEvents, shareEvents_FACEBOOK), CONSTANT(ShareEvents, shareEvents_FACEBOOK_LOGIN),
      CONSTANT(ShareEvents, shareEvents_FACEBOOK_LOGOUT),
      CONSTANT(VideoEvents, VideoEvents_PLAY_STAGE), CONSTANT(VideoEvents, VideoEvents_PLAY_CLASSIC),
      CONSTANT(VideoEvents, VideoEvents_END_CLASSIC), CONSTANT(VideoEvents, VideoEvents_END_STAGE),
      CONSTANT(CommonEvents, CommonEvents_TAP), CONSTANT(CommonEvents, CommonEvents_UPDATE_LANG),
      CONSTANT(SynchroEvents, SynchroEvent_PROGRESS), CONSTANT(SynchroEvents, SynchroEvents_COMPLETE),
      CONSTANT(SynchroEvents, SynchroEvents_ERROR),
      CONSTANT(LoadEvents, LoadEvent_BEGIN), CONSTANT(LoadEvents, LoadEvent_UPDATE),
      CONSTANT(LoadEvents, LoadEvent_FINISHED),
      CONSTANT(SensorEvents, SensorEvents_ACCE), CONSTANT(SensorEvents, SensorEvents_SPEED),
      CONSTANT(SensorEvents, SensorEvents_GEOLOC),
      CONSTANT(MoodEvents, MoodEvents_TAP), CONSTANT(MoodEvents, MoodEvents_CLOSE),
      CONSTANT(CursorEvents, CursorEvents_ADJUST),
  };
  // One term per class in the order of the table, from 38 for NavEvents down to 1 for
  // CursorEvents, 68 together. The sum notices an entry dropped from the table, but not a constant
  // added to a class and left out here, so a new constant needs both a row and a higher term.
  EXPECT_EQ(constants.size(), 38u + 7 + 5 + 4 + 2 + 3 + 3 + 3 + 2 + 1);
  for (const Constant& c : constants) EXPECT_EQ(c.value, c.name);
}

// Each class is built from its type alone, so the default of its own constructor is what gets
// tested. The last line shows the second argument turning bubbling off.
TEST(EventTypes, CreatedBubblingUnlessAsked) {
  EXPECT_TRUE(NavEvents(NavEvents::NavEvent_LOAD).bubbles());
  EXPECT_TRUE(PhotoBoothEvents(PhotoBoothEvents::PhotoBoothEvents_READY).bubbles());
  EXPECT_TRUE(ShareEvents(ShareEvents::shareEvents_SHARE).bubbles());
  EXPECT_TRUE(VideoEvents(VideoEvents::VideoEvents_PLAY_STAGE).bubbles());
  EXPECT_TRUE(CommonEvents(CommonEvents::CommonEvents_TAP).bubbles());
  EXPECT_TRUE(SynchroEvents(SynchroEvents::SynchroEvent_PROGRESS).bubbles());
  EXPECT_TRUE(LoadEvents(LoadEvents::LoadEvent_BEGIN).bubbles());
  EXPECT_TRUE(SensorEvents(SensorEvents::SensorEvents_ACCE).bubbles());
  EXPECT_TRUE(MoodEvents(MoodEvents::MoodEvents_TAP).bubbles());
  EXPECT_TRUE(CursorEvents(CursorEvents::CursorEvents_ADJUST).bubbles());
  EXPECT_FALSE(NavEvents(NavEvents::NavEvent_LOAD, false).bubbles());
}

TEST(EventTypes, UnsetPayloadKeepsItsDefaults) {
  const VideoEvents video(VideoEvents::VideoEvents_PLAY_STAGE);
  EXPECT_EQ(video.vidLocation, "center");
  EXPECT_FALSE(video.skipButton);
  EXPECT_FALSE(video.isFromDriveMode);
  // isNull() is stricter than isEmpty(): a url set to "" would fail here, which keeps "not given"
  // apart from "given but blank".
  EXPECT_TRUE(video.url.isNull());

  const SensorEvents sensor(SensorEvents::SensorEvents_GEOLOC);
  // NaN marks a missing number, since 0 is a possible temperature. It compares unequal even to
  // itself, so these checks need std::isnan where EXPECT_EQ would fail.
  EXPECT_TRUE(std::isnan(sensor.temperature));
  EXPECT_TRUE(std::isnan(sensor.weatherCode));
  EXPECT_FALSE(sensor.event.has_value());
  EXPECT_FALSE(sensor.geoEvent.has_value());

  const SynchroEvents synchro(SynchroEvents::SynchroEvents_COMPLETE);
  EXPECT_EQ(synchro.rules, nullptr);
  EXPECT_EQ(synchro.medias, nullptr);
  EXPECT_TRUE(std::isnan(synchro.ratio));

  const NavEvents nav(NavEvents::NavEvent_POPUP_START);
  // The page fields start at 0 instead of NaN, so a receiver can't tell an unset colour or maximum
  // from one set to 0.
  EXPECT_EQ(nav.colorPage, 0u);
  EXPECT_EQ(nav.currentMaxY, 0);
  EXPECT_TRUE(nav.popupText.isNull());
  EXPECT_TRUE(std::isnan(LoadEvents(LoadEvents::LoadEvent_UPDATE).loadRatio));
  EXPECT_TRUE(std::isnan(CursorEvents(CursorEvents::CursorEvents_ADJUST).value));
}

// Every payload field set here differs from its default where that default is pinned above, so a
// clone that merely built a fresh event of the same type would be caught.
TEST(EventTypes, CloneKeepsSubclassAndPayload) {
  NavEvents nav(NavEvents::NavEvent_MOVE_ON_X);
  nav.currentPageX = 3;
  nav.currentPageY = 1;
  nav.currentMaxY = 4;
  nav.colorPage = 0x58A4DE;
  nav.popupText = QStringLiteral("hi");
  auto navCopy = nav.clone();
  // The cast gives null if the copy lost its subclass. The raw pointer only borrows from navCopy,
  // which has to stay alive while it is used; the other clones below follow the same pattern.
  auto* n = dynamic_cast<NavEvents*>(navCopy.get());
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->type(), NavEvents::NavEvent_MOVE_ON_X);
  EXPECT_TRUE(n->bubbles());
  EXPECT_EQ(n->currentPageX, 3);
  EXPECT_EQ(n->currentPageY, 1);
  EXPECT_EQ(n->currentMaxY, 4);
  EXPECT_EQ(n->colorPage, 0x58A4DEu);
  EXPECT_EQ(n->popupText, "hi");

  ShareEvents share(ShareEvents::shareEvents_SHARE);
  // This QImage constructor leaves the pixels uninitialised, so only the size is compared after
  // cloning.
  share.bitmapData = QImage(4, 4, QImage::Format_ARGB32);
  share.ba = QByteArray("\xff\xd8", 2);
  share.title = QStringLiteral("HAPPY");
  share.typeShare = QStringLiteral("mood");
  auto shareCopy = share.clone();
  auto* s = dynamic_cast<ShareEvents*>(shareCopy.get());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->bitmapData.size(), QSize(4, 4));
  EXPECT_EQ(s->ba, share.ba);
  EXPECT_EQ(s->title, "HAPPY");
  EXPECT_EQ(s->typeShare, "mood");

  // Built with bubbling off, the opposite of the default. A clone that passed on only the type
  // would bubble again and fail below.
  SensorEvents sensor(SensorEvents::SensorEvents_SPEED, false);
  sensor.geoEvent = GeolocationReading{48.1, 11.5, 12.5};
  auto sensorCopy = sensor.clone();
  auto* se = dynamic_cast<SensorEvents*>(sensorCopy.get());
  ASSERT_NE(se, nullptr);
  EXPECT_FALSE(se->bubbles());
  ASSERT_TRUE(se->geoEvent.has_value());
  EXPECT_EQ(se->geoEvent->speed, 12.5);

  SynchroEvents synchro(SynchroEvents::SynchroEvents_COMPLETE);
  // The tree is read back through the clone by its root name, which holds whether the clone shares
  // the tree or has its own. `medias` is left unset to show that a null pointer survives cloning
  // as null.
  synchro.rules = core::xml::parseTree(QByteArray("<rules/>")).tree;
  auto synchroCopy = synchro.clone();
  auto* sy = dynamic_cast<SynchroEvents*>(synchroCopy.get());
  ASSERT_NE(sy, nullptr);
  ASSERT_NE(sy->rules, nullptr);
  EXPECT_EQ(sy->rules->root().localName(), "rules");
  EXPECT_EQ(sy->medias, nullptr);
}

}  // namespace
