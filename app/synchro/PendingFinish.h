#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The file work a committed finish still owes, as the pending-deletions file stores it: the media
// of the run to move from their ".download" files into place, and the stored files to delete.
// One record a line: "move " followed by a media file name, or a media file name alone (to
// delete). A file written before moves were recorded holds deletions only and reads as such.
// The file lies in a folder others can write to: every line that is not a plain media file name
// (fileId + "." + extension, see isMediaFileName) is ignored, so no record names a path.
struct PendingFinish {
  // The prefix of a move record.
  static inline const QByteArray MOVE = QByteArrayLiteral("move ");

  // The media whose ".download" file goes to this name, in order.
  QStringList moves;
  // The stored media files to delete, in order.
  QStringList deletions;

  // True when name is a media file name as the app stores one: fileId + "." + extension, both
  // safe names, not one of the app's own files.
  static bool isMediaFileName(const QString& name);
  // The records of a stored file; lines that are no record are left out.
  static PendingFinish parse(const QByteArray& data);
  // The file's content.
  QByteArray serialise() const;
};
