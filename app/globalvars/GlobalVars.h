#pragma once

#include <QString>
#include <QStringList>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "vesto/AssetManager.h"

class LocaleManager;
class countryVo;
class RuleVo;
class MediaVo;
class AppRecVo;
class ProductRecVo;
class ServiceRecVo;

// The one process-wide record of the app. Every field is class-wide; a null QString is
// "unset", a NaN number is unset.
class GlobalVars {
 public:
  GlobalVars() = delete;

  // Creates the state's objects (asset managers, text catalogue) on first use; the two text
  // bundles start loading then. Later calls do nothing.
  static void init();
  // True once init() has run (and until reset()).
  static bool isInitialised();
  // Back to the values at launch (tests).
  static void reset();

  static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

  // Device facts.
  static inline QString OS;
  static inline QString OS_BASIC;
  static inline QString OS_VERSION;
  static inline QString DEVICE_LANGUAGE;
  static inline double DEVICE_DPI = NaN;
  static inline double DEVICE_RESOLUTION_X = NaN;
  static inline double DEVICE_RESOLUTION_Y = NaN;

  // Screen geometry.
  static inline int SCREEN_WIDTH = 0;
  static inline int SCREEN_HEIGHT = 0;
  static inline double SCALEX = NaN;
  static inline double SCALEY = NaN;
  static inline QString deviceOrientation;
  static inline bool deviceAutoOrientBool = true;
  static inline int blockAutoOrientInt = 0;
  // The layout factors, or 1 while no resize has set them yet.
  static double layoutScaleX() { return std::isnan(SCALEX) ? 1.0 : SCALEX; }
  static double layoutScaleY() { return std::isnan(SCALEY) ? 1.0 : SCALEY; }

  // Layout constants.
  static constexpr int titleSize = 42;
  static constexpr int subtitleSize = 28;
  static constexpr int descriptionSize = 26;
  static constexpr int country_text = 16;
  static constexpr int buttonWidth = 278;
  static constexpr int buttonHeight = 48;
  static constexpr double PHOTO_BOOTH_SCALE_FACTOR = 0.2;

  // Data files (absolute paths).
  static inline QString CONFIG_FILE;
  static inline QString SHARE_FILE;
  static inline QString RULES_XML;
  static inline QString MEDIAS_XML;

  // User settings.
  static inline QString APP_VERSION_NUMBER;
  static inline QString disclaimerDontShowAgainValue = QStringLiteral("false");
  static inline QString countryValue = QStringLiteral("DE");
  static inline QString languageValue = QStringLiteral("de_DE");

  // Country lists.
  static inline std::vector<std::shared_ptr<countryVo>> countries;
  static inline QStringList countryDe;
  static inline QStringList countryUs;

  // Text catalogue.
  static inline std::shared_ptr<LocaleManager> locales;

  // Synchronised content (null: unset).
  static inline std::shared_ptr<std::vector<std::shared_ptr<RuleVo>>> RULES;
  static inline std::shared_ptr<std::vector<std::shared_ptr<MediaVo>>> MEDIAS;
  static inline std::map<int, std::shared_ptr<MediaVo>> MEDIAS_DICT;
  static inline std::map<int, std::shared_ptr<AppRecVo>> APP_VO_DICT;
  static inline std::map<int, std::shared_ptr<ProductRecVo>> PRODUCT_VO_DICT;
  static inline std::map<int, std::shared_ptr<ServiceRecVo>> SERVICE_VO_DICT;

  // Sensor values.
  static inline double TEMPERATURE = NaN;
  static inline double WEATHER_CODE = NaN;
  static inline QString CURRENT_CITY;
  static inline QString currentCountrieFromGps;

  // Recommendation state.
  static inline bool RECO_DISPLAYED = false;
  static inline bool CURRENT_DISPLAYED_RECO_TOUCHED = false;
  static inline QString RECO_LAUNCH_TYPE;
  static inline QString CURRENT_RECO_TYPE;
  static inline std::shared_ptr<AppRecVo> CURRENT_APP_VO;
  static inline std::shared_ptr<ProductRecVo> CURRENT_PRODUCT_VO;
  static inline std::shared_ptr<ServiceRecVo> CURRENT_SERVICE_VO;

  // Screen and shell state.
  static inline QString CURRENT_SCREEN;
  static inline bool IS_NAV_DISPLAYED = false;
  static inline bool IS_LOADING_SUB_APP = false;
  static inline bool STAGE_VIDEO_PLAYING = false;
  static inline std::vector<unsigned> NAV_COLOR_ARRAY;

  // Asset managers of the 2D scene, one per feature.
  static inline std::shared_ptr<vesto::AssetManager> ASSETS_MANAGER_NAVIGATION;
  static inline std::shared_ptr<vesto::AssetManager> ASSETS_MANAGER_DRIVEMODE;
  static inline std::shared_ptr<vesto::AssetManager> ASSETS_MANAGER_PHOTOBOOTH;
  static inline std::shared_ptr<vesto::AssetManager> ASSETS_MANAGER_STROKEPOKKO;
  static inline std::shared_ptr<vesto::AssetManager> ASSETS_MANAGER_CONFIG;
  static inline std::shared_ptr<vesto::AssetManager> ASSETS_MANAGER_DASHBOARD;
  static inline std::shared_ptr<vesto::AssetManager> ASSETS_MANAGER_MEDIAS_SYNC;

  // Build switches.
  static constexpr int DEFAULT_FPS = 40;
  static inline bool SHOW_FPS = false;
  static inline bool DEBUG_MODE = false;
  static inline bool SKIP_FIRST_SYNC = false;
  static constexpr double DEFAULT_TWEEN_SPEED = 10;

  // Service settings, filled from the installed service settings file (ServiceSettings).
  static inline QString SERVER_URL;
  static inline QString USER;
  static inline QString PASSWORD;
  static inline QString APP_ID;
};
