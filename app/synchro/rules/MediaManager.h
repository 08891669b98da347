#pragma once

#include <QString>

// Lookups in GlobalVars::MEDIAS_DICT by media id.
class MediaManager {
 public:
  MediaManager() = delete;

  // fileId + "." + extension of the record: its file name in the private data folder; a null
  // QString when no record has that id.
  static QString getMediaUrl(int id);
  // The record's fileId, the texture name of the loaded picture; null when no record has it.
  static QString getMediaName(int id);
  // True when the record's type is exactly "Video"; false also when there is no record.
  static bool isVideo(int id);
};
