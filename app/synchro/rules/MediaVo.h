#pragma once

#include <QString>

// One media file of the content server.
class MediaVo {
 public:
  // Fields in list order.
  MediaVo(QString extension = {}, QString fileId = {}, QString fileName = {}, int version = 0, int id = 0,
          QString type = {})
      : extension(std::move(extension)),
        fileId(std::move(fileId)),
        fileName(std::move(fileName)),
        version(version),
        id(id),
        type(std::move(type)) {}

  // True when text may stand as a file name part in the private data folder: 1 to 64 ASCII
  // letters, digits, "_" or "-" (so no separators, no dots, no "." or "..").
  static bool isSafeName(const QString& text);
  // True for the name of a file the app keeps itself (lists, settings, tokens, shared picture),
  // compared without regard to letter case.
  static bool isReservedFileName(const QString& name);
  // True when fileId and extension are safe names and the stored name is not reserved, so that
  // storedFileName() names a media file directly inside the private data folder and nothing else.
  bool hasSafeNames() const;
  // The stored file's name: fileId + "." + extension.
  QString storedFileName() const;

  // File name extension without the dot.
  QString extension;
  // The file's identity on the server; the comparison key of two lists and the texture name.
  QString fileId;
  // Carried, read by nothing.
  QString fileName;
  // Carried, read by nothing.
  int version = 0;
  // The media id: key of GlobalVars::MEDIAS_DICT and the number in the download path.
  int id = 0;
  // "Video" marks a video; any other text is a picture.
  QString type;
};
