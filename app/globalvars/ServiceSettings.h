#pragma once

#include <QString>

// Addresses, user names, passwords and keys of the outside services. They are read from the
// installed service settings file "config/services.ini" (INI format) of the installation folder;
// an environment variable that is set and not empty overrides its entry. Values are secrets:
// nothing here logs or shows them.
//
// | entry                   | environment                     | filled field             |
// | server/url              | KORVEL_SERVER_URL               | GlobalVars::SERVER_URL   |
// | server/user             | KORVEL_USER                     | GlobalVars::USER         |
// | server/password         | KORVEL_PASSWORD                 | GlobalVars::PASSWORD     |
// | facebook/appId          | KORVEL_APP_ID                   | GlobalVars::APP_ID       |
// | weather/url             | KORVEL_WEATHER_URL              | WEATHER_URL              |
// | weather/key             | KORVEL_WEATHER_KEY              | WEATHER_KEY              |
// | twitter/consumerKey     | KORVEL_TWITTER_CONSUMER_KEY     | TWITTER_CONSUMER_KEY     |
// | twitter/consumerSecret  | KORVEL_TWITTER_CONSUMER_SECRET  | TWITTER_CONSUMER_SECRET  |
// | store/android           | KORVEL_ANDROID_STORE_HOST       | ANDROID_STORE_HOST       |
// | store/ios               | KORVEL_IOS_STORE_HOST           | IOS_STORE_HOST           |
class ServiceSettings {
 public:
  ServiceSettings() = delete;

  // Used when neither the file nor the environment gives a server address or user.
  static inline const QString DEFAULT_SERVER_URL = QStringLiteral("http://127.0.0.1:8765/wendrix/rest/");
  static inline const QString DEFAULT_USER = QStringLiteral("korvel");
  // Used when neither the file nor the environment gives a weather address: the real service,
  // over TLS, since its requests carry the key and the phone's position.
  static inline const QString DEFAULT_WEATHER_URL = QStringLiteral("https://api.openweathermap.org");

  // Base address and key of the weather service.
  static inline QString WEATHER_URL;
  static inline QString WEATHER_KEY;
  // Consumer key and secret of the Twitter client.
  static inline QString TWITTER_CONSUMER_KEY;
  static inline QString TWITTER_CONSUMER_SECRET;

  // Hosts of the two app stores' web pages, where the recommendations' get buttons lead.
  static inline const QString DEFAULT_ANDROID_STORE_HOST = QStringLiteral("play.google.com");
  static inline const QString DEFAULT_IOS_STORE_HOST = QStringLiteral("itunes.apple.com");
  static inline QString ANDROID_STORE_HOST;
  static inline QString IOS_STORE_HOST;

  // The installed file: <installation folder>/config/services.ini.
  static QString filePath();
  // Reads the installed file (a missing one gives the defaults) and the environment, and fills
  // every field of the table above.
  static void load();
  // The same from another file.
  static void load(const QString& iniPath);
};
