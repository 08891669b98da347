#include "synchro/PendingFinish.h"

#include "synchro/rules/MediaVo.h"

bool PendingFinish::isMediaFileName(const QString& name) {
  const QStringList parts = name.split(QLatin1Char('.'));
  if (parts.size() != 2) return false;
  const MediaVo probe(parts[1], parts[0]);
  return probe.hasSafeNames() && probe.storedFileName() == name;
}

PendingFinish PendingFinish::parse(const QByteArray& data) {
  PendingFinish out;
  for (const QByteArray& line : data.split('\n')) {
    const bool move = line.startsWith(MOVE);
    const QString name = QString::fromUtf8(move ? line.mid(MOVE.size()) : line);
    if (!isMediaFileName(name)) continue;
    (move ? out.moves : out.deletions) << name;
  }
  return out;
}

QByteArray PendingFinish::serialise() const {
  QByteArray out;
  for (const QString& name : moves) out += MOVE + name.toUtf8() + '\n';
  for (const QString& name : deletions) out += name.toUtf8() + '\n';
  return out;
}
