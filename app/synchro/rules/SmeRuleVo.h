#pragma once

#include <QString>

// The payload of a video rule.
class SmeRuleVo {
 public:
  // Fields in list order.
  SmeRuleVo(int media = 0, int id = 0, QString subtitle = {}) : media(media), id(id), subtitle(std::move(subtitle)) {}

  // Media id of the video.
  int media = 0;
  int id = 0;
  // The text the drive-mode video overlay shows.
  QString subtitle;
};
