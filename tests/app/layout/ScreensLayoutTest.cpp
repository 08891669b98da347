/*
 * Opens the app's screens and menu pages on fake devices, walks what each one shows with
 * layoutscan::Scan and reports every overlap or overhang that the allowance table does not excuse.
 * A case runs in a fixed order: restart() rebuilds the app for a system, stage size and language,
 * the screen is opened, label() names the case, scan() collects items and passes them to faults(),
 * and report() turns the messages into test failures. faults() judges each item alone against the
 * stage and its frame, then each pair of items, and asks allowed() before it keeps a message. The
 * case's label is also what the table's entries are matched against, so renaming a screen case can
 * switch an allowance off.
 */
#include <functional>
#include <iostream>

#include "KorvelPopup.h"
#include "LayoutScan.h"
#include "Share/Share.h"
#include "app/recommendations/RecoFixture.h"
#include "app/sensors/SensorFixture.h"
#include "device/AccelerometerFake.h"
#include "device/GeolocationFake.h"
#include "device/SharingFakes.h"
#include "globalvars/ServiceSettings.h"
#include "locale/CatalogueText.h"
#include "photobooth/AdjustImageComponent.h"
#include "photobooth/ForegroundSelectionComponent.h"
#include "photobooth/PhotoBooth.h"
#include "photobooth/PhotoComponent.h"
#include "strokePokko/StrokePokko.h"
#include "vesto/Renderer.h"

namespace {

using layoutscan::Item;
using layoutscan::Kind;

// Overlaps and overhangs that the design puts there on purpose. `where` is the screen or page,
// `a` and `b` parts of the two names ("stage edge" for leaving the stage); each holds in both
// orders.
struct Allowance {
  // Matched as a part of the label, so "ProductTemplate drive" also holds for "ProductTemplate
  // drive turned" at any size, language and system.
  const char* where;
  const char* a;
  const char* b;
  // For the reader only; allowed() does not look at it.
  const char* why;
};
// One matching entry is enough, so the order of entries has no effect. Names are matched by parts,
// so a short part such as "picture" covers many items, and a wide entry silences faults on pairs
// it was not written for.
const Allowance kAllowed[] = {
    {"", "picture", "header frame", "mascots and pictures stand over the header frames"},
    {"menu page", "arrow", "picture", "the menu's edge arrows lie over the pages' pictures"},
    {"menu page", "dots", "picture", "the dot rows lie over the pages' pictures"},
    {"menu page DriveModeInstruWS", "picture 'dashboard", "START", "the label stands on the dashboard's panel"},
    {"menu page DriveModeWS", "picture 'buildings'", "", "the town is the drive page's backdrop"},
    {"ProductsList", "picture", "", "the products mascot hangs over the right edge, under the lists"},
    {"ProductTemplate drive", "picture", "stage edge", "a drive recommendation's picture runs over the bottom edge"},
    {"PhotoBooth foregrounds", "foreGround", "stage edge", "the pager's other pages wait beside the stage"},
    {"", "right arrow", "page dots", "the right arrow and the page dots share the right edge's middle"},
    {"", "down arrow", "category dots", "the down arrow stands just above the category dots"},
    {"menu page", "up arrow", "header frame",
     "the up arrow stands 10 px below the top edge, 12 % of the short side high: on a 480-wide stage its box "
     "reaches a pixel into the header frame's top line"},
};

// A stage size for the tables below, not a vesto::Stage; code here that means the real stage
// spells out the namespace.
struct Stage {
  double w, h;
};

// A plain, case-sensitive search for a part of the name; an empty part is found in every name.
bool matches(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// Tries both orders because faults() passes the names in the order the scan met them. On a page
// labelled "menu page ...", the pair "header frame" and "up arrow" is allowed just as "up arrow"
// and "header frame" is.
bool allowed(const std::string& where, const std::string& a, const std::string& b) {
  for (const auto& al : kAllowed) {
    if (!matches(where, al.where)) continue;
    if ((matches(a, al.a) && matches(b, al.b)) || (matches(a, al.b) && matches(b, al.a))) return true;
  }
  return false;
}

// Gives half a unit of slack on each side, so rounding in the transforms is no fault: a box from
// -0.4 to 640.3 still counts as inside a stage 640 wide.
bool inside(const QRectF& outer, const QRectF& r) { return outer.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r); }

// Climbs from b's parent, so an object is not its own ancestor, and a null b gives false. faults()
// uses it to leave out a control and what lies within it, which overlap by nature.
bool ancestorOf(const vesto::DisplayObject* a, const vesto::DisplayObject* b) {
  for (const vesto::DisplayObject* p = b ? b->parent() : nullptr; p; p = p->parent())
    if (p == a) return true;
  return false;
}

// What shows of an item: a scrolled one only inside its viewport.
QRectF shown(const Item& i) { return i.clip ? i.box.intersected(*i.clip) : i.box; }

// The four lines of a header frame.
std::vector<QRectF> lines(const Item& frame, double t) {
  // The lines share their corners. For a box at 100,50 of 200x80 with t = 14, the bottom line
  // starts at y = 116 and the right one at x = 286.
  const QRectF& r = frame.box;
  return {{r.left(), r.top(), r.width(), t},
          {r.left(), r.bottom() - t, r.width(), t},
          {r.left(), r.top(), t, r.height()},
          {r.right() - t, r.top(), t, r.height()}};
}

// Wraps one line as an item so that covers() can take it. It has no object and no clip, which
// covers() accepts because it reads the object of pictures only.
Item makeLine(const QRectF& r) { return layoutscan::makeItem(Kind::HeaderFrame, "header frame", r, nullptr); }

// Every fault of the items on a stage of w x h.
// True when a and b cover each other: for a picture, its own pixels count, not its box.
bool covers(const vesto::Stage& stage, const Item& a, const Item& b) {
  // Works on the shown parts, so an item scrolled out of its viewport covers nothing.
  const QRectF both = shown(a).intersected(shown(b));
  // Neighbours that touch, or overlap by up to half a unit in either direction, do not count.
  if (both.width() <= 0.5 || both.height() <= 0.5) return false;
  // A picture's soft edge may touch a control; it covers it when more than 10 % of the
  // control's area lies under its pixels (2 % of a text's: a covered letter is lost).
  for (const Item* p : {&a, &b})
    if (p->kind == Kind::Picture)
      if (auto* img = p->obj) {
        // The first picture of the two decides, a before b, and the other item gives the area to
        // measure against.
        const Item& o = p == &a ? b : a;
        const double share = o.kind == Kind::Text ? 0.02 : 0.1;
        // The floor of 16 keeps tiny items from failing over a few edge pixels. A control of
        // 200x60 tolerates 1200 units of area and a text of 200x30 tolerates 120, while a text of
        // 20x20 would tolerate only 8 and gets 16.
        return layoutscan::coveredArea(*img, stage, both) >
               std::max(16.0, share * shown(o).width() * shown(o).height());
      }
  // With no picture involved, the overlap of the boxes is enough.
  return true;
}

// How much of the other item a picture covers, for the message.
std::string coverText(const vesto::Stage& stage, const Item& a, const Item& b) {
  // Picks the picture in the same order as covers(), so the message speaks of the one that was
  // measured.
  const Item* p = a.kind == Kind::Picture ? &a : b.kind == Kind::Picture ? &b : nullptr;
  auto* img = p ? p->obj : nullptr;
  // Without a picture there is no share to tell, and the message gets no addition.
  if (!img) return {};
  const QRectF other = shown(p == &a ? b : a);
  const double area = layoutscan::coveredArea(*img, stage, shown(a).intersected(shown(b)));
  // The division relies on covers() having returned true first: both shown boxes then have a width
  // and height above zero. The share is cut, not rounded, so 1999 of 12000 reads as 16 %.
  return " (" + std::to_string(int(100 * area / (other.width() * other.height()))) + " % of it)";
}

// Takes the stage for measuring pictures and w and h for the stage's edge; both must describe the
// same moment, since pictures are mapped through their present transforms. The result holds
// finished messages, in the order of the items.
std::vector<std::string> faults(const vesto::Stage& stage, const std::string& where, const std::vector<Item>& items,
                                double w, double h) {
  std::vector<std::string> out;
  const QRectF stageBox(0, 0, w, h);
  // Both passes report through here, so no fault found below gets past the allowance table.
  auto fault = [&](const std::string& a, const std::string& b, const std::string& text) {
    if (!allowed(where, a, b)) out.push_back(text);
  };
  for (const Item& i : items) {
    // Header frames are only obstacles for the second pass; they are not checked against the
    // stage's edge themselves.
    if (i.kind == Kind::HeaderFrame) continue;
    const QRectF s = shown(i);
    // An empty shown box means the item is scrolled out of view or has no size, so there is
    // nothing to judge.
    if (s.isEmpty()) continue;
    if (!inside(stageBox, s)) fault(i.name, "stage edge", describe(i) + " leaves the stage");
    // Only texts carry a frame. One that sizes itself in both directions, outside any control or
    // header, has none and is held to the stage's edge alone.
    if (i.kind != Kind::Text || i.frame.isNull()) continue;
    QRectF frame = i.frame;
    // A button's picture draws its outline inside its box: the label stays clear of it.
    if (dynamic_cast<const controls::Button*>(i.owner)) {
      // A sixteenth of the button's height, taken off all four sides: a button 80 high keeps its
      // label 5 units clear of each edge.
      const double line = 0.0625 * frame.height();
      frame.adjust(line, line, -line, -line);
    }
    // A scrolled text may reach above or below its frame, since scrolling brings it into view, so
    // only its left and right are compared. An unscrolled one must fit on all sides.
    const bool fits =
        i.clip ? (i.box.left() >= frame.left() - 0.5 && i.box.right() <= frame.right() + 0.5) : inside(frame, i.box);
    if (!fits)
      fault(i.name, i.frameName, describe(i) + " is not inside " + i.frameName + " " + layoutscan::rectText(frame));
  }
  // Who may not cover whom: controls, the texts outside controls and the pictures; pictures may
  // lie on pictures and texts on pictures.
  auto free = [](const Item& i) {
    // A text that belongs to neither a control nor a header, and so stands for itself in the pair
    // checks.
    return i.kind == Kind::Text && !dynamic_cast<const controls::Button*>(i.owner) && !i.owner;
  };
  // A header's text has the ColorHeader as owner only when no control lies between them, because
  // Scan prefers the control.
  auto headerText = [](const Item& i) { return i.kind == Kind::Text && dynamic_cast<const ColorHeader*>(i.owner); };
  for (std::size_t x = 0; x < items.size(); ++x) {
    // Starting at x + 1 compares each pair once and no item with itself.
    for (std::size_t y = x + 1; y < items.size(); ++y) {
      const Item &a = items[x], &b = items[y];
      if (ancestorOf(a.obj, b.obj) || ancestorOf(b.obj, a.obj)) continue;
      if (a.kind == Kind::HeaderFrame || b.kind == Kind::HeaderFrame) {
        const Item& f = a.kind == Kind::HeaderFrame ? a : b;
        const Item& o = a.kind == Kind::HeaderFrame ? b : a;
        // Passes over two frames, header texts, which the first pass holds inside the lines, and
        // texts within controls, whose control is checked in their place.
        if (o.kind == Kind::HeaderFrame || headerText(o) || (o.kind == Kind::Text && !free(o))) continue;
        // The frame's object is the header's shape, so the line's thickness is found on its
        // parent; 14 serves when that parent is not a ColorHeader.
        auto* header = dynamic_cast<const ColorHeader*>(f.obj->parent());
        const double t = header ? header->thickness : 14;
        for (const QRectF& line : lines(f, t))
          if (covers(stage, makeLine(line), o)) {
            // Stops at the first line hit, so an item lying across a corner gives one message
            // instead of two.
            fault(o.name, f.name, describe(o) + " on the " + describe(f));
            break;
          }
        continue;
      }
      // Only the texts of controls fall out here: their control already stands for them, and
      // counting both would report one overlap twice.
      const bool aCounts = a.kind == Kind::Control || a.kind == Kind::Picture || free(a) || headerText(a);
      const bool bCounts = b.kind == Kind::Control || b.kind == Kind::Picture || free(b) || headerText(b);
      if (!aCounts || !bCounts) continue;
      const bool aText = a.kind == Kind::Text, bText = b.kind == Kind::Text;
      // Pictures are built up in layers, so one on another is not even measured.
      if (a.kind == Kind::Picture && b.kind == Kind::Picture) continue;
      // Texts may lie on pictures, except the header's, which a mascot must leave readable.
      if ((aText && !headerText(a) && b.kind == Kind::Picture) || (bText && !headerText(b) && a.kind == Kind::Picture))
        continue;
      // What is left are controls against controls, pictures or texts, texts against each other,
      // and pictures against header texts.
      if (covers(stage, a, b)) fault(a.name, b.name, describe(a) + " on " + describe(b) + coverText(stage, a, b));
    }
  }
  return out;
}

// The whole app on the fakes, every screen opened as the app opens it, and each looked at on
// large and small stages in both orientations and both languages.
class ScreensLayoutTest : public RecoTest {
 protected:
  // Runs before each test and again in every restart(), so whatever it installs must bear being
  // installed repeatedly.
  void SetUp() override {
    RecoTest::SetUp();
    ServiceSettings::WEATHER_URL = QStringLiteral("https://weather.test");
    ServiceSettings::WEATHER_KEY = QStringLiteral("0123456789abcdef0123456789abcdef");
    device::Services::install<device::GeolocationKit>(geo);
    device::Services::install<device::AccelerometerKit>(acc);
    device::Services::install<WeatherClient>(weather);
    // Made anew each time, unlike the kits that are members with initializers, so last() cannot
    // return a camera from an earlier case.
    cameras = std::make_shared<device::fake::FakeCameraKit>();
    device::Services::install<device::CameraKit>(cameras);
    device::Services::install<device::ImageCodecs>(std::make_shared<device::fake::FakeImageCodecs>());
    device::Services::install<device::MailComposer>(std::make_shared<device::fake::FakeMailComposer>());
    device::Services::install<device::PhotoLibrary>(std::make_shared<device::fake::FakePhotoLibrary>());
    PhotoComponent::registerWithHost();
    // An empty sprite stands in for the stage video, so a screen that asks for one gets an object
    // without a player behind it.
    KorvelWendrix::setStageVideoFactory([](const QString&, bool, const QString&, const QString&, const QString&, bool) {
      return std::make_shared<vesto::Sprite>();
    });
  }
  // Clears the process-wide state that SetUp() and the app leave behind; without this a restart()
  // in the middle of a test would carry it into the next case.
  void TearDown() override {
    KorvelWendrix::setStageVideoFactory(nullptr);
    NativeOverlays::cameraPreview = nullptr;
    RecoTest::TearDown();
    SME_Manager::dropInstance();
    SensorManager::reset();
    ServiceSettings::WEATHER_URL.clear();
    ServiceSettings::WEATHER_KEY.clear();
  }

  // Calls TearDown() first because the test framework, or the previous restart(), has already run
  // SetUp(). The framework's own TearDown() at the end then closes the last round, so the calls
  // stay paired. It must return void for ASSERT_TRUE to compile.
  void restart(const QString& os, const Stage& s, const QString& language) {
    TearDown();
    SetUp();
    if (os == "IOS") {
      // The settings file where the app reads it on iOS, so that no first-run screen shows.
      const QString dir = QDir(folders->user).filePath("Documents");
      // QFile creates the file but not its folders.
      QDir().mkpath(dir);
      // The file closes at the end of this block, so its content is written out before start()
      // runs the app.
      QFile f(QDir(dir).filePath("config.xml"));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(QString("<data><appVersionNumber>%1</appVersionNumber><disclaimerDontShowAgain>true"
                      "</disclaimerDontShowAgain><country>DE</country><language>%2</language></data>")
                  .arg(KORVEL_APP_VERSION, language)
                  .toUtf8());
    }
    start(os, s.w, s.h, language);
    // The ids 10, 20 and 30 tie these entries to the rules below and to the reco() cases in
    // kScreens; change them together.
    product(10, "Roof box with a rather long name for its line", "www.example.com", "0800 123");
    app(20, "Parking helper", "com.example.park", "id123");
    service(30, "Roadside assistance around the clock", "", "0800 456");
    rule("PRODUCT_REC", 10, "Roof box");
    rule("APP_REC", 20, "Parking helper");
    rule("SERVICE_REC", 30, "Roadside assistance");
  }

  // The faults of what root shows (and the menu's layers over a page).
  std::vector<std::string> scan(const std::string& where, const vesto::DisplayObject* root, bool menu = false) {
    layoutscan::Scan s(stage2D());
    // The walk must come before the add() calls: Scan takes a picture for the background only
    // while its list is empty, so arrows added first would turn a page's backdrop into an ordinary
    // picture.
    s.walk(root);
    if (menu) {
      // The arrows and dots belong to the root and not to the page, so walking the page does not
      // reach them. Those hidden or off the stage are dropped by add().
      const ArrowControl& arrows = *doc->root()->arrowControl;
      s.add("left arrow", arrows.arrowL.get());
      s.add("right arrow", arrows.arrowR.get());
      s.add("up arrow", arrows.arrowU.get());
      s.add("down arrow", arrows.arrowD.get());
      if (auto* dots = doc->root()->pageControlX.get(); dots && dots->holder)
        s.add("category dots", dots->holder.get());
      if (auto* dots = doc->root()->pageControlY.get(); dots && dots->holder) s.add("page dots", dots->holder.get());
    }
    // LAYOUT_SHOTS=<folder> saves each case's frame there, to look at.
    if (const char* dir = std::getenv("LAYOUT_SHOTS")) {
      const QSize size(int(stage2D().stageWidth()), int(stage2D().stageHeight()));
      QImage frame(size, QImage::Format_ARGB32_Premultiplied);
      // Popups left open by the walk through the menu would hide the page.
      std::vector<vesto::DisplayObject*> hidden;
      if (menu)
        for (int i = 0; i < doc->root()->numChildren(); ++i)
          if (auto* p = dynamic_cast<KorvelPopup*>(doc->root()->getChildAt(i).get()); p && p->visible()) {
            // Only popups visible now are noted, so showing them again afterwards does not open
            // one that was already hidden.
            p->setVisible(false);
            hidden.push_back(p);
          }
      vesto::Renderer::render(stage2D(), frame, size);
      for (auto* p : hidden) p->setVisible(true);
      // Spaces become underscores, as in "Share_640x1136_en_US_ANDROID.png"; a second scan with
      // the same label overwrites the first picture.
      QString file = QString::fromStdString(where).replace(' ', '_') + ".png";
      frame.save(QDir(dir).filePath(file));
    }
    if (std::getenv("LAYOUT_DUMP"))
      for (const auto& i : s.items) std::cout << where << ": " << layoutscan::describe(i) << "\n";
    // Reads the stage's present size, so a scan after a turn is judged against the turned stage.
    std::vector<std::string> found = faults(stage2D(), where, s.items, stage2D().stageWidth(), stage2D().stageHeight());
    // Hidden scroll bars are added after faults() and so cannot be excused by the allowance table.
    found.insert(found.end(), s.hiddenThumbs.begin(), s.hiddenThumbs.end());
    return found;
  }

  // ADD_FAILURE does not end the test, so one run lists the faults of all cases it reaches.
  void report(const std::string& where, const std::vector<std::string>& found) {
    for (const auto& f : found) ADD_FAILURE() << where << ": " << f;
  }

  // Reads the stage and the globals as they are now, so it must be called after restart(), and
  // again after a turn. The caller's text comes first, followed by size, language and system.
  std::string label(const std::string& what) {
    std::ostringstream s;
    s << what << " " << stage2D().stageWidth() << "x" << stage2D().stageHeight() << " "
      << GlobalVars::languageValue.toStdString() << " " << GlobalVars::OS.toStdString();
    return s.str();
  }

  // Sends the navigation event through the stage, lets the app work it off, and only then asks the
  // manager for the screen by its class name.
  vesto::DisplayObjectPtr openByEvent(const std::string& type, const QString& cls) {
    NavEvents e(type);
    stage2D().dispatchEvent(e);
    pump(200);
    return manager().getObjClass(cls);
  }

  // These three fakes live as long as the test object; each SetUp() installs the same ones again.
  std::shared_ptr<device::fake::FakeGeolocationKit> geo = std::make_shared<device::fake::FakeGeolocationKit>();
  std::shared_ptr<device::fake::FakeAccelerometerKit> acc = std::make_shared<device::fake::FakeAccelerometerKit>();
  std::shared_ptr<FakeWeatherClient> weather = std::make_shared<FakeWeatherClient>();
  std::shared_ptr<device::fake::FakeCameraKit> cameras;
};

// The turned test starts from these and reaches landscape by turning, while kAll lists both
// orientations for tests that start in each.
const Stage kPortrait[] = {{640, 1136}, {480, 800}};
const Stage kAll[] = {{640, 1136}, {1136, 640}, {480, 800}, {800, 480}};
const char* const kLanguages[] = {"en_US", "de_DE"};

TEST_F(ScreensLayoutTest, EveryMenuPageOnLargeAndSmallStages) {
  for (const Stage& st : kAll)
    for (const char* language : kLanguages) {
      restart("ANDROID", st, language);
      // Columns run from minX to maxX inclusive, rows from 0 to one below the column's branch
      // count. All pages of one stage and language share a single start of the app.
      for (int c = grid->minX; c <= grid->maxX; ++c)
        for (int r = 0; r < grid->branchCount(c); ++r) {
          goTo(c, r);
          auto page = grid->currentPage();
          ASSERT_TRUE(page);
          const std::string where = label("menu page " + layoutscan::typeName(*page));
          report(where, scan(where, page.get(), true));
        }
    }
}

// One screen as the app opens it; open() returns what to scan (nullptr when it did not open).
struct ScreenCase {
  // Goes into the label, and so decides which entries of kAllowed apply.
  const char* name;
  // Takes the base fixture because EveryScreen is declared only below; the entries cast down to
  // it, which holds as long as just EveryScreen's tests run them.
  std::function<vesto::DisplayObjectPtr(ScreensLayoutTest&)> open;
};

// Offers the opening steps as public members, since the lambdas of kScreens stand outside the
// class and cannot call the protected ones of the base.
class EveryScreen : public ScreensLayoutTest {
 public:
  vesto::DisplayObjectPtr byEvent(const std::string& type, const QString& cls) { return openByEvent(type, cls); }
  vesto::DisplayObjectPtr reco(const QString& launch, const QString& type, int id) {
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(TemplateGenerator::launchTemplate(launch, type, id));
    pump(200);
    return manager().getObjClass(TemplateGenerator::screenClassOf(type));
  }
  // The steps build on each other: 0 stops at the camera, 1 also sends a frame and taps the camera
  // button, 2 also taps the pager's first picture.
  vesto::DisplayObjectPtr booth(int stageOfBooth) {
    auto b = std::dynamic_pointer_cast<PhotoBooth>(byEvent(NavEvents::NavEvent_PHOTOBOOTH_START, "PhotoBooth"));
    if (!b || stageOfBooth == 0) return b;
    // Without an opened camera no frame can be sent; returning null lets the test report that the
    // screen did not open.
    if (!cameras->last()) return nullptr;
    QImage frame(999, 640, QImage::Format_ARGB32_Premultiplied);
    frame.fill(0xFF3366AA);
    cameras->last()->sendFrame(frame);
    tapOn(b->cameraButton.get());
    pump(100);
    if (stageOfBooth == 2 && b->pager && !b->pager->pictures.empty()) {
      tapOn(b->pager->pictures[0].get());
      pump(100);
    }
    return b;
  }
  vesto::DisplayObjectPtr popup() {
    manager().showKorvelPopup(catalogueText("NO_NETWORK"));
    pump(1000);
    // Searches from the last child back, so the popup nearest the top is returned when several are
    // present.
    for (int i = doc->root()->numChildren() - 1; i >= 0; --i)
      if (auto p = std::dynamic_pointer_cast<KorvelPopup>(doc->root()->getChildAt(i))) return p;
    return nullptr;
  }
};

// Each entry runs after its own restart(), so none depends on the one before it and their order is
// free.
const ScreenCase kScreens[] = {
    {"DriveMode",
     [](auto& t) { return static_cast<EveryScreen&>(t).byEvent(NavEvents::NavEvent_DRIVEMODE_START, "DriveMode"); }},
    {"DashBoard",
     [](auto& t) { return static_cast<EveryScreen&>(t).byEvent(NavEvents::NavEvent_DASHBOARD_START, "DashBoard"); }},
    {"PhotoBooth camera", [](auto& t) { return static_cast<EveryScreen&>(t).booth(0); }},
    {"PhotoBooth foregrounds", [](auto& t) { return static_cast<EveryScreen&>(t).booth(1); }},
    {"PhotoBooth adjust", [](auto& t) { return static_cast<EveryScreen&>(t).booth(2); }},
    {"StrokePokko",
     [](auto& t) {
       return static_cast<EveryScreen&>(t).byEvent(NavEvents::NavEvent_STROKE_POKKO_START, "StrokePokko");
     }},
    {"ConfigComponent",
     [](auto& t) { return static_cast<EveryScreen&>(t).byEvent(NavEvents::NavEvent_CONFIG_START, "ConfigComponent"); }},
    {"AboutCare",
     [](auto& t) { return static_cast<EveryScreen&>(t).byEvent(NavEvents::NavEvent_ABOUTCARE_START, "AboutCare"); }},
    {"AboutAccident",
     [](auto& t) {
       return static_cast<EveryScreen&>(t).byEvent(NavEvents::NavEvent_ABOUTACCIDENT_START, "AboutAccident");
     }},
    {"LegalDisclaimer",
     [](auto& t) {
       return static_cast<EveryScreen&>(t).byEvent(NavEvents::NavEvent_DISCLAIMER_START, "LegalDisclaimer");
     }},
    {"ProductsList",
     [](auto& t) {
       return static_cast<EveryScreen&>(t).byEvent(NavEvents::NavEvent_PRODUCTLIST_START, "ProductsList");
     }},
    {"CopyrightScreen",
     [](auto& t) {
       return static_cast<EveryScreen&>(t).byEvent(NavEvents::NavEvent_COPYRIGHT_START, "CopyrightScreen");
     }},
    {"CountryChooserForNumber",
     [](auto& t) {
       return static_cast<EveryScreen&>(t).byEvent(NavEvents::NavEvent_CHOOSE_START, "CountryChooserForNumber");
     }},
    {"ProductTemplate list",
     [](auto& t) { return static_cast<EveryScreen&>(t).reco("PRODUCT_FAMILY", "PRODUCT_REC", 10); }},
    {"ProductTemplate drive", [](auto& t) { return static_cast<EveryScreen&>(t).reco("DRIVE", "PRODUCT_REC", 10); }},
    {"AppTemplate list", [](auto& t) { return static_cast<EveryScreen&>(t).reco("PRODUCT_FAMILY", "APP_REC", 20); }},
    {"ServiceTemplate list",
     [](auto& t) { return static_cast<EveryScreen&>(t).reco("PRODUCT_FAMILY", "SERVICE_REC", 30); }},
    {"KorvelPopup", [](auto& t) { return static_cast<EveryScreen&>(t).popup(); }},
};

// Each screen opened in portrait, then the phone turned: a screen that the screen manager holds
// in portrait stays so (and is looked at in portrait only), every other one lays itself out for
// landscape.
TEST_F(EveryScreen, EveryScreenOnLargeAndSmallStagesAndTurned) {
  // Two systems, two stages, two languages and eighteen screens make 144 starts of the app.
  for (const char* os : {"ANDROID", "IOS"})
    for (const Stage& st : kPortrait)
      for (const char* language : kLanguages)
        for (const ScreenCase& sc : kScreens) {
          restart(os, st, language);
          vesto::DisplayObjectPtr screen = sc.open(*this);
          const std::string where = label(sc.name);
          // Ends the whole test at the first screen that does not open, since nothing below can
          // work on a null screen.
          ASSERT_TRUE(screen) << where << " did not open";
          report(where, scan(where, screen.get()));
          // The locks still held once the screen is open and its pictures are in are the screen
          // manager's own: they hold the screen in portrait.
          const bool heldInPortrait = GlobalVars::blockAutoOrientInt > 0;
          // The lock count is read before this call, so it tells how the screen was held when the
          // turn was asked for.
          const bool turned = native->deviceTurned(native::StageOrientation::RotatedRight);
          pump(200);
          if (heldInPortrait) {
            EXPECT_FALSE(turned) << where << " turned although held in portrait";
            EXPECT_EQ(GlobalVars::deviceOrientation, "PORTRAIT") << where;
            // A held screen has not changed its layout, so a second scan would only repeat the
            // first.
            continue;
          }
          ASSERT_TRUE(turned) << where;
          ASSERT_EQ(GlobalVars::deviceOrientation, "LANDSCAPE") << where;
          // Built anew because the first label carries the portrait size.
          const std::string turnedWhere = label(std::string(sc.name) + " turned");
          report(turnedWhere, scan(turnedWhere, screen.get()));
        }
}

// The share screen lays itself out once, on the stage it is put on.
TEST_F(EveryScreen, ShareScreenOnEveryStage) {
  for (const Stage& st : kAll)
    for (const char* language : kLanguages) {
      restart("ANDROID", st, language);
      auto share = std::make_shared<Share>();
      share->mediaBitmapdata = QImage(800, 800, QImage::Format_ARGB32);
      share->mediaTitle = "Subject";
      share->mediaContent = "Text";
      share->typeShare = "photo";
      // The picture, texts and type must be set before this, since being put on the stage is what
      // makes the screen lay itself out.
      stage2D().addChild(share);
      pump(100);
      const std::string where = label("Share");
      report(where, scan(where, share.get()));
      // Taken off and disposed in each round, so that it is gone before the next restart() tears
      // the app down.
      share->removeFromParent();
      share->dispose();
    }
}

}  // namespace
