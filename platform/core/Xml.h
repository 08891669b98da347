#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <functional>

#include "core/Lifetime.h"

namespace core::xml {

// What a document read from outside may hold. Every reader goes through parse() or parseTree()
// (core/XmlTree.h), so every one gets these bounds; the checks run in one streaming pass, before
// a DOM is built or while the compact tree is, so a document that breaks them costs little time
// and next to no memory.
struct Limits {
  // Element nesting; the root element is level 1.
  int maxDepth = 64;
  // Size of the document in bytes.
  qint64 maxBytes = 8 * 1024 * 1024;
  // Nodes of a QDomDocument in total: elements, attributes, text runs that are not only white
  // space, comments, processing instructions; -1 for no bound of its own. A DOM node costs about
  // 250-500 bytes, so this keeps the DOM of any accepted document under about 70 MB. The compact
  // tree (core/XmlTree.h) bounds itself by the document's size and needs no node bound.
  qint64 maxNodes = 250'000;
  // Attributes of one element (the XML reader checks them pairwise, so many cost square time).
  int maxAttributes = 256;
  // Child elements of the root; -1 for no bound of its own.
  qint64 maxRootChildren = -1;
  // Entities a document type declares, and references to entities it does not declare (an
  // external subset may). A document kept as its root element alone must do without them: the
  // root alone would no longer read.
  bool allowEntities = true;
};

// Parses a document with namespace processing. False (and a null document) when it is not
// well-formed, has no root element or breaks the limits.
bool parse(const QByteArray& bytes, QDomDocument& doc, QString* error = nullptr, const Limits& limits = {});

// The outcome of parseRooted().
struct Parsed {
  QDomDocument doc;  // null when refused
  // The root element alone as the document spelled it, in UTF-8: whatever preceded it
  // (declaration, byte-order mark, comments, white space) and followed it is cut, a document
  // in another encoding is transcoded.
  QByteArray root;
  QString error;
  bool ok() const { return !doc.isNull(); }
};
// parse(), also giving the root element's text.
Parsed parseRooted(const QByteArray& bytes, const Limits& limits = {});
// parseRooted() on a worker thread; done gets the result on a later turn of the loop, never
// inside this call, and is dropped when owner dies first. Only one thread touches the tree at
// any time: the worker builds it and lets go of it before it is handed over.
void parseAsync(QByteArray bytes, const Limits& limits, const Lifetime* owner, std::function<void(Parsed)> done);

// The direct child elements of parent whose local name is name (any namespace).
QList<QDomElement> children(const QDomElement& parent, const QString& name);
// The first direct child element with that local name, or a null element.
QDomElement firstChild(const QDomElement& parent, const QString& name);
// Every descendant element with that local name, in document order.
QList<QDomElement> descendants(const QDomElement& parent, const QString& name);
// Local name of an element (its tag without prefix).
QString localName(const QDomElement& e);
// The element serialised alone, without declaration or indentation.
QString serialize(const QDomElement& e);
// Escapes &, <, >, " and ' for element text and attribute values.
QString escape(const QString& text);

}  // namespace core::xml
