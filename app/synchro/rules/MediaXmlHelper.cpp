/*
 * Turns the child elements of a media list into records and tells two lists apart by fileId.
 * Reading is separate from filling the shared dictionary, and parsing runs the two in that order.
 * Both comparisons are one set difference with the lists swapped.
 */
#include "synchro/rules/MediaXmlHelper.h"

#include <QSet>

#include "globalvars/GlobalVars.h"
#include "synchro/rules/XmlFields.h"

using namespace rulesxml;

MediaList MediaXmlHelper::parse(const core::xml::Tree& doc) { return parse(doc.root()); }

MediaList MediaXmlHelper::parse(const core::xml::Node& root) {
  MediaList out = read(root);
  enter(out);
  return out;
}

MediaList MediaXmlHelper::read(const core::xml::Node& root) {
  MediaList out;
  for (core::xml::Node e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    out.push_back(std::make_shared<MediaVo>(text(e, "extension"), text(e, "fileID"), text(e, "fileName"),
                                            integer(e, "version"), integer(e, "id"), text(e, "type")));
  return out;
}

void MediaXmlHelper::enter(const MediaList& list) {
  // When an id repeats, the last record wins here, while the list keeps them all.
  for (const auto& media : list) GlobalVars::MEDIAS_DICT[media->id] = media;
}

// Records of from whose fileId occurs in no record of other.
static MediaList missingFrom(const MediaList& from, const MediaList& other) {
  QSet<QString> ids;
  for (const auto& m : other)
    if (m) ids.insert(m->fileId);
  MediaList out;
  // With old a, b and new b, c this picks c to download and a to delete; a changed version alone
  // picks nothing.
  for (const auto& m : from)
    if (m && !ids.contains(m->fileId)) out.push_back(m);
  return out;
}

MediaList MediaXmlHelper::mediaToDownload(const MediaList& oldList, const MediaList& newList) {
  return missingFrom(newList, oldList);
}

MediaList MediaXmlHelper::mediaToDelete(const MediaList& oldList, const MediaList& newList) {
  return missingFrom(oldList, newList);
}
