/*
 * Creates and clears the objects behind the process-wide state. init() makes a separate asset
 * manager for each feature and then the text catalogue, guarded by the file's initialised flag;
 * reset() lowers that flag, so the next init() builds new ones. Before init(), and after reset(),
 * the managers and the catalogue are null.
 */
#include "globalvars/GlobalVars.h"

#include "locale/LocaleManager.h"

namespace {
bool initialised = false;

std::shared_ptr<vesto::AssetManager> makeAssetManager() {
  auto m = std::make_shared<vesto::AssetManager>();
  m->setVerbose(true);
  return m;
}
}  // namespace

void GlobalVars::init() {
  if (initialised) return;
  // Set before the work below, so a nested call to init() returns at once.
  initialised = true;
  ASSETS_MANAGER_NAVIGATION = makeAssetManager();
  ASSETS_MANAGER_DRIVEMODE = makeAssetManager();
  ASSETS_MANAGER_PHOTOBOOTH = makeAssetManager();
  ASSETS_MANAGER_STROKEPOKKO = makeAssetManager();
  ASSETS_MANAGER_CONFIG = makeAssetManager();
  ASSETS_MANAGER_DASHBOARD = makeAssetManager();
  ASSETS_MANAGER_MEDIAS_SYNC = makeAssetManager();
  locales = std::make_shared<LocaleManager>();
  locales->addRequiredBundles({{QStringLiteral("en_US"), QStringLiteral("bundleName"), true},
                               {QStringLiteral("de_DE"), QStringLiteral("bundleName"), true}});
}

bool GlobalVars::isInitialised() { return initialised; }

// The values here repeat the initialisers in the header, so a new or changed field has to be
// updated in both places. Not every default is zero or empty: deviceAutoOrientBool goes back to
// true, the country to DE and the language to de_DE.
void GlobalVars::reset() {
  initialised = false;

  OS = QString();
  OS_BASIC = QString();
  OS_VERSION = QString();
  DEVICE_LANGUAGE = QString();
  DEVICE_DPI = NaN;
  DEVICE_RESOLUTION_X = NaN;
  DEVICE_RESOLUTION_Y = NaN;

  SCREEN_WIDTH = 0;
  SCREEN_HEIGHT = 0;
  SCALEX = NaN;
  SCALEY = NaN;
  deviceOrientation = QString();
  deviceAutoOrientBool = true;
  blockAutoOrientInt = 0;

  CONFIG_FILE = QString();
  SHARE_FILE = QString();
  RULES_XML = QString();
  MEDIAS_XML = QString();

  APP_VERSION_NUMBER = QString();
  disclaimerDontShowAgainValue = QStringLiteral("false");
  countryValue = QStringLiteral("DE");
  languageValue = QStringLiteral("de_DE");

  countries.clear();
  countryDe.clear();
  countryUs.clear();

  locales.reset();

  // These two become null, which means unset, while the dictionaries are only emptied.
  RULES.reset();
  MEDIAS.reset();
  MEDIAS_DICT.clear();
  APP_VO_DICT.clear();
  PRODUCT_VO_DICT.clear();
  SERVICE_VO_DICT.clear();

  TEMPERATURE = NaN;
  WEATHER_CODE = NaN;
  CURRENT_CITY = QString();
  currentCountrieFromGps = QString();

  RECO_DISPLAYED = false;
  CURRENT_DISPLAYED_RECO_TOUCHED = false;
  RECO_LAUNCH_TYPE = QString();
  CURRENT_RECO_TYPE = QString();
  CURRENT_APP_VO.reset();
  CURRENT_PRODUCT_VO.reset();
  CURRENT_SERVICE_VO.reset();

  CURRENT_SCREEN = QString();
  IS_NAV_DISPLAYED = false;
  IS_LOADING_SUB_APP = false;
  STAGE_VIDEO_PLAYING = false;
  NAV_COLOR_ARRAY.clear();

  // Drops this record's references; a manager still held elsewhere lives on, apart from the one
  // the next init() makes.
  ASSETS_MANAGER_NAVIGATION.reset();
  ASSETS_MANAGER_DRIVEMODE.reset();
  ASSETS_MANAGER_PHOTOBOOTH.reset();
  ASSETS_MANAGER_STROKEPOKKO.reset();
  ASSETS_MANAGER_CONFIG.reset();
  ASSETS_MANAGER_DASHBOARD.reset();
  ASSETS_MANAGER_MEDIAS_SYNC.reset();

  SHOW_FPS = false;
  DEBUG_MODE = false;
  SKIP_FIRST_SYNC = false;

  // init() does not refill these settings, so they stay unset after a reset until they are loaded
  // again.
  SERVER_URL = QString();
  USER = QString();
  PASSWORD = QString();
  APP_ID = QString();
}
