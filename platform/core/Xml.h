#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

namespace core::xml {

// Parses a document with namespace processing. False (and a null document) when it is not
// well-formed.
bool parse(const QByteArray& bytes, QDomDocument& doc, QString* error = nullptr);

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
