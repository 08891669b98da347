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
// | twitter/url             | KORVEL_TWITTER_URL              | TWITTER_URL              |
// | twitter/callbackUrl     | KORVEL_TWITTER_CALLBACK_URL     | TWITTER_CALLBACK_URL     |
// | facebook/graphUrl       | KORVEL_GRAPH_URL                | GRAPH_URL                |
// | facebook/shareAppId     | KORVEL_SHARE_APP_ID             | FACEBOOK_APP_ID          |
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
  // Used when neither the file nor the environment gives a Twitter or Graph address: the real
  // services, over TLS.
  static inline const QString DEFAULT_TWITTER_URL = QStringLiteral("https://api.twitter.com");
  static inline const QString DEFAULT_GRAPH_URL = QStringLiteral("https://graph.facebook.com");

  // Consumer key and secret of the Twitter client.
  static inline QString TWITTER_CONSUMER_KEY;
  static inline QString TWITTER_CONSUMER_SECRET;
  // Base address of the Twitter API, and the app's callback address registered with it.
  static inline QString TWITTER_URL;
  static inline QString TWITTER_CALLBACK_URL;
  // Base address of the Graph API.
  static inline QString GRAPH_URL;
  // The sharing adapter's own Facebook application id.
  static inline QString FACEBOOK_APP_ID;

  // True when requests may go to url: https, or plain http to a loopback address.
  static bool isSafeTransport(const QString& url);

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
