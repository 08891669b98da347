#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <string>

#include "core/Event.h"

// Share requests.
class ShareEvents : public core::Event {
 public:
  static inline const std::string shareEvents_SHARE = "shareEvents_SHARE";
  static inline const std::string shareEvents_CLOSE = "shareEvents_CLOSE";
  static inline const std::string shareEvents_FACEBOOK = "shareEvents_FACEBOOK";
  static inline const std::string shareEvents_FACEBOOK_LOGIN = "shareEvents_FACEBOOK_LOGIN";
  static inline const std::string shareEvents_FACEBOOK_LOGOUT = "shareEvents_FACEBOOK_LOGOUT";

  explicit ShareEvents(const std::string& type, bool bubbles = true) : core::Event(type, bubbles) {}
  CORE_EVENT_CLONE(ShareEvents)

  // The picture to share (a null image when unset).
  QImage bitmapData;
  // Subject and message.
  QString title;
  QString content;
  // The same picture as JPEG bytes.
  QByteArray ba;
  // "mood" or "photo".
  QString typeShare;
};
