/*
 * Checks which number the safety pages dial, or whether they ask for a country or report that
 * there is none. Emergency services go by the country of the current position and fall back to a
 * country chooser. Assistance and hotline go by the home country, with the position deciding
 * between the local and the international number. The tests set these globals, reach a page by
 * flicks, tap, and read the result from a recording URL opener and from the popup events on the
 * stage. The last test replaces the set position with one obtained from the weather server.
 */
#include <QCoreApplication>
#include <QDeadlineTimer>

#include "../navigation/MenuFixture.h"
#include "SensorManager.h"
#include "WeatherClient.h"
#include "WeatherStandin.h"
#include "button/PictureButton.h"
#include "configuration/ConfigComponent.h"
#include "configuration/CountryChooser.h"
#include "configuration/CountryComponent.h"
#include "configuration/CountryTableLoader.h"
#include "controls/List.h"
#include "controls/ScrollContainer.h"
#include "device/Fakes.h"
#include "device/GeolocationDrive.h"
#include "device/GeolocationFake.h"
#include "globalvars/ServiceSettings.h"
#include "locale/CatalogueText.h"
#include "safety/AboutAccident.h"
#include "safety/AboutCare.h"
#include "safety/CountryChooserForNumber.h"
#include "safety/SafetyHelper.h"

namespace {

// Three countries: DE with every number; AT without a fire brigade or ambulance number and
// without assistance; XX with a police number the dialler cannot take.
const char* kTable =
    "id;countryCode;countryDe;countryUs;amabulance;police;fireBrigade;lokalCare;interCare;namingCare;lokalHotline;"
    "interHotline;\r\n"
    "1;DE;Deutschland;Germany;112;110;112;0800 1;+49 800 1;KORVEL CARE;0800 2;+49 800 2;\r\n"
    "2;AT;Österreich;Austria;;133;none;none;;KORVEL HILFE;0800 3;+43 800 3;\r\n"
    "3;XX;Irgendwo;Somewhere;112;110 ext. 5;112;0800-4/5;+1 800 4;HELP;none;none;\r\n";

// Stands for the popup in the expected results, so that a case can name a dialled address or the
// message in one string.
constexpr const char* kNoNumber = "NO_NUMBER";

// The app on its menu with the table above, a recording URL opener, and the safety pages
// reached by flicks.
class SafetyCallTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    opener = std::make_shared<device::fake::FakeUrlOpener>();
    device::Services::install<device::UrlOpener>(opener);
  }
  // May be called again after the fixture has been rebuilt. The table is filled after the boot,
  // because the boot loads the installed table and would replace this one. The listener has to be
  // added each time too, since it belongs to the stage of the current boot.
  void start(const QString& language = "en_US") {
    popups.clear();
    bootMenu(language);
    CountryTableLoader::fill(kTable);
    stage2D().addEventListener(NavEvents::NavEvent_POPUP_START, nullptr, "popup", [this](core::Event& e) {
      popups.push_back(static_cast<NavEvents&>(e).popupText);
    });
  }
  // The target must be on the stage, as the tap goes to its centre in stage coordinates and not to
  // the object itself. Work that the tap has queued is run before returning, so the caller can
  // look at the result straight away.
  void tapOn(vesto::DisplayObject* obj) {
    ASSERT_NE(obj, nullptr);
    ASSERT_NE(obj->stage(), nullptr);
    tap(obj->getBounds(nullptr).center());
    core::Loop::runPending();
  }
  // Gives null if the flicks ended on a page of another type, which tapService reports.
  std::shared_ptr<SafetyZoneServices> services() {
    goTo(4, 1);
    return std::dynamic_pointer_cast<SafetyZoneServices>(grid->currentPage());
  }
  // Taps service 0 (police), 1 (fire brigade) or 2 (ambulance) on the services page.
  void tapService(int i) {
    auto page = services();
    ASSERT_TRUE(page);
    tapOn(page->buttons[i].get());
  }
  // Null while no chooser is open, so it also tells whether one has appeared.
  std::shared_ptr<CountryChooserForNumber> chooser() {
    return std::dynamic_pointer_cast<CountryChooserForNumber>(manager().getObjClass("CountryChooserForNumber"));
  }
  void pick(const QString& name) {
    auto c = chooser();
    ASSERT_TRUE(c);
    // Looks the country up by its shown name and scrolls its row into view before tapping. An
    // unknown name gives -1 and stops here.
    const int row = static_cast<int>(c->list->rows().indexOf(name));
    ASSERT_GE(row, 0) << name.toStdString();
    c->list->setVerticalScrollPosition(c->list->rowField(row)->y());
    tapOn(c->list->rowField(row));
    frames(2);
  }
  // What the call gave: the address opened, NO_NUMBER, or "" for nothing.
  std::string outcome() {
    // If a tap led to both a call and the message, the result reads for example
    // "tel:110+NO_NUMBER". That equals no expected value, so such a mix fails the case.
    std::string r;
    if (!opener->opened.empty()) r = opener->opened.back().toStdString();
    if (!popups.isEmpty()) r += (r.empty() ? "" : "+") + std::string(kNoNumber);
    return r;
  }

  std::shared_ptr<device::fake::FakeUrlOpener> opener;
  QStringList popups;
};

// One tap on an emergency button: the country of the position, the button, the name to pick if the
// chooser must open, and the result in the form outcome() gives.
struct ServiceCase {
  const char* name;
  const char* position;  // nullptr: no weather reply yet
  int service;           // 0 police, 1 fire brigade, 2 ambulance
  const char* picked;    // nullptr: no chooser expected
  std::string result;
};

TEST_F(SafetyCallTest, EmergencyServicesDialThePositionsNumberOrAskForTheCountry) {
  // A position without a usable entry leads to the chooser: AT has "none" for the fire brigade, so
  // the user is asked, and Germany gives 112. After a pick there is no second question: Austria
  // has no ambulance number, which ends in the message. XX does have a police entry, so the
  // chooser stays closed, but "110 ext. 5" cannot be dialled and the message appears at once.
  const ServiceCase cases[] = {
      {"known position dials at once", "DE", 0, nullptr, "tel:110"},
      {"no reply yet: the chooser", nullptr, 1, "Germany", "tel:112"},
      {"empty country from the reply", "", 0, "Austria", "tel:133"},
      {"country without a record", "QQ", 2, "Germany", "tel:112"},
      {"no number for the service there", "AT", 1, "Germany", "tel:112"},
      {"picked country without the number", nullptr, 2, "Austria", kNoNumber},
      {"pick of Other", nullptr, 0, "Other", kNoNumber},
      {"a number the dialler cannot take", "XX", 0, nullptr, kNoNumber},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    // A null string means that no reply has come yet, an empty one that a reply came without a
    // country. Both have to lead to the chooser.
    GlobalVars::currentCountrieFromGps = c.position ? QString(c.position) : QString();
    tapService(c.service);
    if (c.picked) {
      EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class CountryChooserForNumber]");
      // Nothing may be dialled while the question is still open.
      EXPECT_TRUE(opener->opened.empty());
      pick(c.picked);
      EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "NONE");
    } else {
      EXPECT_NE(GlobalVars::CURRENT_SCREEN, "[class CountryChooserForNumber]");
    }
    EXPECT_EQ(outcome(), c.result);
    if (!popups.isEmpty()) {
      EXPECT_EQ(popups.front(), catalogueText("NO_NUMBER"));
    }
    TearDown();
    SetUp();
  }
}

// home selects the row of the table and position selects the column. accident picks the hotline
// page instead of the assistance page.
struct CareCase {
  const char* name;
  const char* home;
  const char* position;
  bool accident;
  std::string result;
};

TEST_F(SafetyCallTest, AssistanceAndHotlineDialTheHomeCountrysLocalOrInternationalNumber) {
  // The local number is used when home and position agree, the international one otherwise, also
  // while the position is unknown. With home DE and position AT, care dials +49 800 1. Both "none"
  // and an empty entry count as no number: AT has "none" for local care and nothing for
  // international care, so it ends in the message at home and abroad.
  const CareCase cases[] = {
      {"care at home", "DE", "DE", false, "tel:0800 1"},
      {"care abroad", "DE", "AT", false, "tel:+49 800 1"},
      {"care before any reply", "DE", nullptr, false, "tel:+49 800 1"},
      {"hotline at home", "DE", "DE", true, "tel:0800 2"},
      {"hotline abroad", "AT", "DE", true, "tel:+43 800 3"},
      {"care none", "AT", "AT", false, kNoNumber},
      {"care empty", "AT", "DE", false, kNoNumber},
      {"hotline none", "XX", "XX", true, kNoNumber},
      {"slashes and dashes", "XX", "XX", false, "tel:0800-4/5"},
      {"home Other", "Other", "DE", false, kNoNumber},
      {"home Other, hotline", "Other", nullptr, true, kNoNumber},
      {"home without a record", "ZZ", "ZZ", true, kNoNumber},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    GlobalVars::countryValue = c.home;
    GlobalVars::currentCountrieFromGps = c.position ? QString(c.position) : QString();
    goTo(4, c.accident ? 3 : 2);
    if (c.accident) {
      auto page = std::dynamic_pointer_cast<SafetyZoneKorvelAccident>(grid->currentPage());
      ASSERT_TRUE(page);
      tapOn(page->accident.get());
    } else {
      auto page = std::dynamic_pointer_cast<SafetyZoneKorvelCare>(grid->currentPage());
      ASSERT_TRUE(page);
      tapOn(page->careButton->button.get());
    }
    EXPECT_EQ(outcome(), c.result) << popups.join("|").toStdString();
    TearDown();
    SetUp();
  }
}

TEST_F(SafetyCallTest, CareButtonNamesTheHomeCountrysServiceOrSaysCallAlone) {
  // The first pair spells out its type so that the compiler can work out the type of the list. The
  // other entries are converted to it.
  for (const auto& [home, text] : {std::pair{"AT", "CALL KORVEL HILFE"}, {"Other", "CALL"}, {"ZZ", "CALL"}}) {
    SCOPED_TRACE(home);
    start("de_DE");
    // Set before the page is reached, since the label on the button must name this country's
    // service. Without a service name the label is just "CALL", with nothing trailing.
    GlobalVars::countryValue = home;
    goTo(4, 2);
    auto page = std::dynamic_pointer_cast<SafetyZoneKorvelCare>(grid->currentPage());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->careButton->text->text(), text);
    TearDown();
    SetUp();
  }
}

TEST_F(SafetyCallTest, ABackedOutChooserLeavesNoPendingCall) {
  // No position has been set, so the police button has to open the chooser.
  start();
  // Back out of the chooser, then pick a country on the settings screen: nobody is called.
  tapService(0);
  ASSERT_TRUE(chooser());
  tapOn(chooser()->backButton.get());
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "NONE");
  NavEvents config(NavEvents::NavEvent_CONFIG_START);
  stage2D().dispatchEvent(config);
  pump();
  auto settings = std::dynamic_pointer_cast<ConfigComponent>(manager().getObjClass("ConfigComponent"));
  ASSERT_TRUE(settings);
  tapOn(settings->countryComponent->arrow.get());
  ASSERT_TRUE(settings->chooser);
  auto& list = *settings->chooser->list;
  // The settings screen has a country chooser as well. If the abandoned police call were still
  // waiting, this pick of Germany would dial 110.
  tapOn(list.rowField(static_cast<int>(list.rows().indexOf("Germany"))));
  EXPECT_EQ(settings->countryComponent->countryText->text(), "Germany");
  EXPECT_TRUE(opener->opened.empty());
  EXPECT_TRUE(popups.isEmpty());
  // Closes the settings screen without OK, so that the menu is free for the second part.
  NavEvents stop(NavEvents::NavEvent_CONFIG_STOP);
  stage2D().dispatchEvent(stop);
  frames(2);

  // Police, back out (the Android back key), then fire brigade and a pick: only the fire
  // brigade is called.
  tapService(0);
  ASSERT_TRUE(chooser());
  GlobalVars::OS = "ANDROID";
  device::Services::application().notifyKeyDown(device::KeyboardEvent::BACK);
  EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "NONE");
  tapService(1);
  pick("Germany");
  // Compares the whole list of opened addresses, not just the last: a leftover police call would
  // show up as an extra tel:110.
  EXPECT_EQ(opener->opened, std::vector<QString>({"tel:112"}));
}

TEST_F(SafetyCallTest, ChooserListsTheNamesOfTheLanguageWithOtherLast) {
  for (const char* language : {"de_DE", "en_US"}) {
    SCOPED_TRACE(language);
    start(language);
    tapService(0);
    auto c = chooser();
    ASSERT_TRUE(c);
    const bool de = QString(language) == "de_DE";
    // The rows must match the global list in content and order, so a row number means the same
    // country in both.
    EXPECT_EQ(c->list->rows(), de ? GlobalVars::countryDe : GlobalVars::countryUs);
    EXPECT_EQ(c->list->rows().last(), de ? "Andere" : "Other");
    TearDown();
    SetUp();
  }
}

TEST_F(SafetyCallTest, InfoButtonsOpenTheAssistanceScreensInTheCurrentLanguage) {
  start();
  // Changed after the boot in English, so the screens pass just if they look up their text when
  // they are opened.
  GlobalVars::languageValue = "de_DE";  // as after the settings screen's OK
  for (int row : {2, 3}) {
    SCOPED_TRACE(row);
    goTo(4, row);
    auto page = grid->currentPage();
    // Stays null if the page is neither of the two, and tapOn then reports it.
    vesto::DisplayObject* info = nullptr;
    if (auto care = std::dynamic_pointer_cast<SafetyZoneKorvelCare>(page)) info = care->info.get();
    if (auto acc = std::dynamic_pointer_cast<SafetyZoneKorvelAccident>(page)) info = acc->info.get();
    tapOn(info);
    const QString name = row == 2 ? "AboutCare" : "AboutAccident";
    EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "[class " + name + "]");
    auto about = std::dynamic_pointer_cast<AboutScreen>(manager().getObjClass(name));
    ASSERT_TRUE(about);
    EXPECT_EQ(about->bodyText, catalogueText(row == 2 ? "ABOUT_CARE_TEXT" : "ABOUT_ACCIDENT_TEXT"));
    EXPECT_EQ(about->scroll->text(), about->bodyText);
    // The text has to start to the right of the back button, so that the two do not cover each
    // other.
    EXPECT_GE(about->scroll->x(), about->backButton->x() + about->backButton->width());
    int stops = 0;
    const std::string stop = row == 2 ? NavEvents::NavEvent_ABOUTCARE_STOP : NavEvents::NavEvent_ABOUTACCIDENT_STOP;
    stage2D().addEventListener(stop, nullptr, "s", [&](core::Event&) { ++stops; });
    // Read while the screen is open. The second tap hits the same place after the screen has
    // closed and must not raise another stop event.
    const QPointF back = about->backButton->getBounds(nullptr).center();
    tap(back);
    tap(back);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(GlobalVars::CURRENT_SCREEN, "NONE");
    // The stage lives on into the next pass, while the listener refers to the counter of this one.
    // Left in place, it would write to a variable that no longer exists.
    stage2D().removeEventListener(stop, nullptr, "s");
    frames(2);
  }
}

}  // namespace

namespace {

// The phone on the simulator's recorded drive in Austria, the installed country table and the
// weather stand-in over loopback: the police button dials the Austrian police.
TEST_F(SafetyCallTest, OnTheDriveInAustriaThePoliceButtonDialsTheAustrianPolice) {
  // The fake position source and the real network client are installed before the boot, so that
  // whatever the app creates from then on finds them.
  auto geo = std::make_shared<device::fake::FakeGeolocationKit>();
  device::Services::install<device::GeolocationKit>(geo);
  device::Services::install<WeatherClient>(std::make_shared<QtWeatherClient>());
  popups.clear();
  bootMenu();  // the installed table, not the test's own
  // Makes sure that the installed table has the expected number before the rest of the test relies
  // on it.
  ASSERT_EQ(SafetyHelper::getPolice("AT"), "133");
  // After the start, which reads the installed service settings.
  standin::WeatherStandin weather;
  ASSERT_TRUE(weather.listen(0));
  // Its destructor runs on a failed assertion too, so the changed settings do not reach later
  // tests. It is declared after the server and is therefore destroyed first, which ends the sensor
  // feed while the server still exists.
  struct Cleanup {
    ~Cleanup() {
      SensorManager::reset();
      ServiceSettings::WEATHER_URL.clear();
      ServiceSettings::WEATHER_KEY.clear();
    }
  } cleanup;
  ServiceSettings::WEATHER_URL = weather.baseUrl();
  ServiceSettings::WEATHER_KEY = QStringLiteral("0123456789abcdef0123456789abcdef");
  // Drops a feed that may have been created during the boot, so that the next one starts fresh
  // with the address and key set above.
  SensorManager::reset();

  const auto start = device::geodrive::firstFix(
      device::geodrive::recordedDrive(*device::geodrive::findRoute(QStringLiteral("vienna")), 1));
  ASSERT_TRUE(start);
  // Called for its effect: creating the feed opens the position source that geo->last() returns
  // next.
  SensorManager::instance();
  ASSERT_NE(geo->last(), nullptr);
  device::GeolocationFix fix;
  fix.latitude = start->latitude;
  fix.longitude = start->longitude;
  fix.speed = 0;
  geo->last()->sendFix(fix);
  QDeadlineTimer limit(5000);
  // Waits in real time, up to five seconds, until a reply has set the country. A reply with an
  // empty country ends the wait as well and then fails the check for AT.
  while (GlobalVars::currentCountrieFromGps.isNull() && !limit.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  ASSERT_EQ(GlobalVars::currentCountrieFromGps, "AT");

  // The position is known now and Austria has a police number, so the tap must dial 133 without
  // showing the chooser.
  tapService(0);
  EXPECT_EQ(outcome(), "tel:133");
}

}  // namespace
