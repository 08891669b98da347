#include "core/Xml.h"

#include <QTextStream>

namespace core::xml {

bool parse(const QByteArray& bytes, QDomDocument& doc, QString* error) {
  doc = QDomDocument();
  QString msg;
  int line = 0, col = 0;
  if (!doc.setContent(bytes, true, &msg, &line, &col) || doc.documentElement().isNull()) {
    if (error) *error = QStringLiteral("%1 at %2:%3").arg(msg).arg(line).arg(col);
    doc = QDomDocument();
    return false;
  }
  return true;
}

QString localName(const QDomElement& e) {
  const QString ln = e.localName();
  if (!ln.isEmpty()) return ln;
  const QString tag = e.tagName();
  const int colon = tag.indexOf(':');
  return colon >= 0 ? tag.mid(colon + 1) : tag;
}

QList<QDomElement> children(const QDomElement& parent, const QString& name) {
  QList<QDomElement> out;
  for (QDomElement c = parent.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
    if (localName(c) == name) out.append(c);
  return out;
}

QDomElement firstChild(const QDomElement& parent, const QString& name) {
  for (QDomElement c = parent.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
    if (localName(c) == name) return c;
  return {};
}

static void collect(const QDomElement& parent, const QString& name, QList<QDomElement>& out) {
  for (QDomElement c = parent.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
    if (localName(c) == name) out.append(c);
    collect(c, name, out);
  }
}

QList<QDomElement> descendants(const QDomElement& parent, const QString& name) {
  QList<QDomElement> out;
  collect(parent, name, out);
  return out;
}

QString serialize(const QDomElement& e) {
  QString s;
  QTextStream ts(&s);
  e.save(ts, -1);
  return s.trimmed();
}

QString escape(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    switch (c.unicode()) {
      case '&': out += QLatin1String("&amp;"); break;
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case '"': out += QLatin1String("&quot;"); break;
      case '\'': out += QLatin1String("&apos;"); break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace core::xml
