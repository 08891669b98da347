// The rules list as the app takes a reply: parsed by the XML helper, read into rules, stored as
// the root element alone and read again at the next start.
#include <QDomDocument>
#include <QStringList>

#include "FuzzSupport.h"
#include "core/Xml.h"
#include "globalvars/GlobalVars.h"
#include "synchro/rules/RulesXmlHelper.h"

namespace {

int childCount(const QDomElement& e) {
  int n = 0;
  for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) ++n;
  return n;
}

// The fields a rule carries, flattened for comparison.
QString describe(const RuleVo& r) {
  QStringList f{QString::number(r.enabled), r.label, QString::number(r.priority), r.type, QString::number(r.version),
                QString::number(r.id)};
  if (r.appRec) f << QStringLiteral("app") << QString::number(r.appRec->id) << r.appRec->title << r.appRec->androidPackage;
  if (r.smeRule) f << QStringLiteral("sme") << QString::number(r.smeRule->media) << r.smeRule->subtitle;
  if (r.productRec) f << QStringLiteral("product") << QString::number(r.productRec->id) << r.productRec->link;
  if (r.serviceRec) f << QStringLiteral("service") << QString::number(r.serviceRec->id) << r.serviceRec->phone;
  if (r.clauses)
    for (const auto& c : *r.clauses)
      f << QStringLiteral("clause") << QString::number(c->id) << c->operation << c->value
        << (c->sensor ? c->sensor->name : QStringLiteral("-"));
  return f.join(QLatin1Char('|'));
}

void clearDictionaries() {
  GlobalVars::APP_VO_DICT.clear();
  GlobalVars::PRODUCT_VO_DICT.clear();
  GlobalVars::SERVICE_VO_DICT.clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QDomDocument doc;
  if (!core::xml::parse(fuzz::bytes(data, size), doc)) return 0;
  const RuleList rules = RulesXmlHelper::parse(doc);
  FUZZ_CHECK(static_cast<int>(rules.size()) == childCount(doc.documentElement()));
  for (const auto& r : rules) {
    FUZZ_CHECK(r != nullptr);
    if (r->appRec) FUZZ_CHECK(GlobalVars::APP_VO_DICT.count(r->appRec->id) == 1);
    if (r->productRec) FUZZ_CHECK(GlobalVars::PRODUCT_VO_DICT.count(r->productRec->id) == 1);
    if (r->serviceRec) FUZZ_CHECK(GlobalVars::SERVICE_VO_DICT.count(r->serviceRec->id) == 1);
    if (!r->clauses) continue;
    for (const auto& c : *r->clauses) FUZZ_CHECK(c != nullptr);
  }

  // What the next start reads back must be the same list.
  const QByteArray stored = core::xml::serialize(doc.documentElement()).toUtf8();
  QDomDocument again;
  QString error;
  FUZZ_CHECK(core::xml::parse(stored, again, &error), error + QStringLiteral(" in ") + QString::fromUtf8(stored.left(400)));
  const RuleList reread = RulesXmlHelper::parse(again);
  FUZZ_CHECK(reread.size() == rules.size());
  for (std::size_t i = 0; i < rules.size(); ++i)
    FUZZ_CHECK(describe(*reread[i]) == describe(*rules[i]), describe(*rules[i]) + QStringLiteral(" became ") + describe(*reread[i]));
  clearDictionaries();
  return 0;
}
