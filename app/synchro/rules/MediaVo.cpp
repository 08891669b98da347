/*
 * Decides whether the names in a media record can form a file name in the private data folder,
 * checking each part's characters before comparing the joined name with the app's own files.
 */
#include "synchro/rules/MediaVo.h"

#include <QFileInfo>
#include <QStringList>

#include "globalvars/GlobalVars.h"

bool MediaVo::isSafeName(const QString& text) {
  if (text.isEmpty() || text.size() > 64) return false;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
    if (!ok) return false;
  }
  return true;
}

bool MediaVo::isReservedFileName(const QString& name) {
  QStringList reserved{QStringLiteral("rules.xml"), QStringLiteral("medias.xml"), QStringLiteral("config.xml"),
                       QStringLiteral("share.jpg"), QStringLiteral("tw.file")};
  // Only the last part of a configured path counts: "/data/x.xml" reserves "x.xml".
  for (const QString* path :
       {&GlobalVars::RULES_XML, &GlobalVars::MEDIAS_XML, &GlobalVars::CONFIG_FILE, &GlobalVars::SHARE_FILE})
    if (!path->isEmpty()) reserved << QFileInfo(*path).fileName();
  return reserved.contains(name, Qt::CaseInsensitive);
}

bool MediaVo::hasSafeNames() const {
  // A fileId "Rules" with extension "XML" passes both part tests, yet the joined "Rules.XML" is
  // refused as reserved.
  return isSafeName(fileId) && isSafeName(extension) && !isReservedFileName(storedFileName());
}

QString MediaVo::storedFileName() const { return fileId + QLatin1Char('.') + extension; }
