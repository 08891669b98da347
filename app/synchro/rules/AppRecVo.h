#pragma once

#include <QString>

// The payload of an app recommendation.
class AppRecVo {
 public:
  // Note the order: id comes before subtitle here, after it in the fields.
  AppRecVo(QString androidPackage = {}, QString applePackage = {}, QString description = {}, int iconFile = 0,
           int media = 0, QString title = {}, int id = 0, QString subtitle = {})
      : androidPackage(std::move(androidPackage)),
        applePackage(std::move(applePackage)),
        description(std::move(description)),
        iconFile(iconFile),
        media(media),
        title(std::move(title)),
        subtitle(std::move(subtitle)),
        id(id) {}

  // The app's Android package id.
  QString androidPackage;
  // The app's path on the iOS store.
  QString applePackage;
  QString description;
  // Media id of the icon.
  int iconFile = 0;
  // Media id of the picture.
  int media = 0;
  QString title;
  QString subtitle;
  // Key of GlobalVars::APP_VO_DICT.
  int id = 0;
};
