/*
 * Reads single fields of an XML element; the number readers convert what text returns, so a
 * missing child reaches them as an empty string.
 */
#include "synchro/rules/XmlFields.h"

#include "core/Lenient.h"

namespace rulesxml {

QString text(const core::xml::Node& parent, const char* name) {
  const core::xml::Node e = parent.firstChild(QLatin1String(name));
  return e.isNull() ? QString(QLatin1String("")) : e.text();
}

int integer(const core::xml::Node& parent, const char* name) { return core::lenient::toInt(text(parent, name)); }

double real(const core::xml::Node& parent, const char* name) { return core::lenient::toNumber(text(parent, name)); }

}  // namespace rulesxml
