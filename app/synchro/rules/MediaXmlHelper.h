#pragma once

#include <memory>
#include <vector>

#include "core/XmlTree.h"
#include "synchro/rules/MediaVo.h"

// A media list in document order.
using MediaList = std::vector<std::shared_ptr<MediaVo>>;

// Reads the media list and compares two of them.
class MediaXmlHelper {
 public:
  MediaXmlHelper() = delete;

  // Each child element of the root is one media, in document order; each record also goes into
  // GlobalVars::MEDIAS_DICT under its id as it is read. Names are not checked here.
  static MediaList parse(const core::xml::Tree& doc);
  static MediaList parse(const core::xml::Node& root);
  // The records alone, touching nothing else (so it may run off the loop).
  static MediaList read(const core::xml::Node& root);
  // Puts each record into GlobalVars::MEDIAS_DICT under its id, in order.
  static void enter(const MediaList& list);
  // The records of newList, in its order, whose fileId is the fileId of no record of oldList.
  static MediaList mediaToDownload(const MediaList& oldList, const MediaList& newList);
  // The records of oldList, in its order, whose fileId is the fileId of no record of newList.
  static MediaList mediaToDelete(const MediaList& oldList, const MediaList& newList);
};
