/*
 * Fills the static service fields here and in GlobalVars from one table of entries. For each entry
 * load asks the environment first, then the INI file, then the built-in fallback. The fields start
 * empty, so load has to run before they are read. isSafeTransport stands apart from loading and
 * judges the address it is given.
 */
#include "globalvars/ServiceSettings.h"

#include <QSettings>
#include <QStringList>
#include <QUrl>

#include "device/Http.h"

#include "globalvars/GlobalVars.h"
#include "globalvars/InstallFolder.h"

namespace {

struct Entry {
  const char* key;
  const char* env;
  QString* field;
  QString fallback;
};

// A missing key gives an invalid variant and so an empty text, which load takes as "not set".
QString settingText(const QSettings& s, const QString& key) {
  const QVariant v = s.value(key);
  // An unquoted value holding commas reads back as a list.
  if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
  return v.toString();
}

}  // namespace

bool ServiceSettings::isSafeTransport(const QString& url) {
  const QUrl u(url);
  // An address without a scheme, such as "example.com/api", parses as a bare path with no host and
  // is refused here.
  if (!u.isValid() || u.host().isEmpty()) return false;
  const QString scheme = u.scheme().toLower();
  return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && device::Http::isLoopback(u));
}

QString ServiceSettings::filePath() { return InstallFolder::path() + QStringLiteral("/config/services.ini"); }

void ServiceSettings::load() { load(filePath()); }

void ServiceSettings::load(const QString& iniPath) {
  const Entry entries[] = {
      {"server/url", "KORVEL_SERVER_URL", &GlobalVars::SERVER_URL, DEFAULT_SERVER_URL},
      {"server/user", "KORVEL_USER", &GlobalVars::USER, DEFAULT_USER},
      {"server/password", "KORVEL_PASSWORD", &GlobalVars::PASSWORD, {}},
      {"facebook/appId", "KORVEL_APP_ID", &GlobalVars::APP_ID, {}},
      {"weather/url", "KORVEL_WEATHER_URL", &WEATHER_URL, DEFAULT_WEATHER_URL},
      {"weather/key", "KORVEL_WEATHER_KEY", &WEATHER_KEY, {}},
      {"twitter/consumerKey", "KORVEL_TWITTER_CONSUMER_KEY", &TWITTER_CONSUMER_KEY, {}},
      {"twitter/consumerSecret", "KORVEL_TWITTER_CONSUMER_SECRET", &TWITTER_CONSUMER_SECRET, {}},
      {"twitter/url", "KORVEL_TWITTER_URL", &TWITTER_URL, DEFAULT_TWITTER_URL},
      {"twitter/callbackUrl", "KORVEL_TWITTER_CALLBACK_URL", &TWITTER_CALLBACK_URL, {}},
      {"facebook/graphUrl", "KORVEL_GRAPH_URL", &GRAPH_URL, DEFAULT_GRAPH_URL},
      {"facebook/shareAppId", "KORVEL_SHARE_APP_ID", &FACEBOOK_APP_ID, {}},
      {"store/android", "KORVEL_ANDROID_STORE_HOST", &ANDROID_STORE_HOST, DEFAULT_ANDROID_STORE_HOST},
      {"store/ios", "KORVEL_IOS_STORE_HOST", &IOS_STORE_HOST, DEFAULT_IOS_STORE_HOST},
  };
  const QSettings file(iniPath, QSettings::IniFormat);
  // Each run writes every field again, so a second load replaces earlier values. Only file text is
  // trimmed: a blank entry falls through to the fallback, while an environment text is taken as it
  // stands.
  for (const Entry& e : entries) {
    QString value = qEnvironmentVariable(e.env);
    if (value.isEmpty()) value = settingText(file, QString::fromLatin1(e.key)).trimmed();
    if (value.isEmpty()) value = e.fallback;
    *e.field = value;
  }
}
