#include "synchro/rules/XmlFields.h"

#include "core/Lenient.h"
#include "core/Xml.h"

namespace rulesxml {

QString text(const QDomElement& parent, const char* name) {
  const QDomElement e = core::xml::firstChild(parent, QLatin1String(name));
  return e.isNull() ? QString(QLatin1String("")) : e.text();
}

int integer(const QDomElement& parent, const char* name) { return core::lenient::toInt(text(parent, name)); }

double real(const QDomElement& parent, const char* name) { return core::lenient::toNumber(text(parent, name)); }

}  // namespace rulesxml
