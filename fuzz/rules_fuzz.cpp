// The rules list as the app takes a reply: parsed into the compact tree with the lists' bounds,
// read into rules, stored as the root element alone and read again at the next start. The tree
// also answers as a DOM of the same document does.
#include <QDomDocument>
#include <QStringList>

#include "FuzzSupport.h"
#include "core/Xml.h"
#include "core/XmlTree.h"
#include "globalvars/GlobalVars.h"
#include "synchro/SynchroManager.h"
#include "synchro/rules/RulesXmlHelper.h"

namespace {

// The element and its children, as far as the rules reader looks, read as a DOM reads them.
void sameAsDom(const core::xml::Node& node, const QDomElement& e) {
  FUZZ_CHECK(node.localName() == core::xml::localName(e), node.localName() + QStringLiteral(" vs ") + core::xml::localName(e));
  FUZZ_CHECK(node.text() == e.text(), node.text() + QStringLiteral(" vs ") + e.text());
  QDomElement c = e.firstChildElement();
  for (const core::xml::Node& k : node.children()) {
    FUZZ_CHECK(!c.isNull());
    FUZZ_CHECK(k.localName() == core::xml::localName(c));
    FUZZ_CHECK(k.text() == c.text(), k.text() + QStringLiteral(" vs ") + c.text());
    c = c.nextSiblingElement();
  }
  FUZZ_CHECK(c.isNull());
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
  const QByteArray input = fuzz::bytes(data, size);
  const core::xml::TreeParsed parsed = core::xml::parseTree(input, SynchroManager::listLimits());
  QDomDocument dom;
  const bool domOk = core::xml::parse(input, dom, nullptr, SynchroManager::listLimits());
  // The tree refuses, beyond the DOM, only what would outgrow its bound per byte.
  FUZZ_CHECK(parsed.ok() == domOk || (domOk && parsed.error.contains(QStringLiteral("size can hold"))), parsed.error);
  if (!parsed.ok()) return 0;
  const core::xml::Node root = parsed.tree->root();
  sameAsDom(root, dom.documentElement());
  // And each rule's fields.
  QDomElement e = dom.documentElement().firstChildElement();
  for (const core::xml::Node& rule : root.children()) {
    sameAsDom(rule, e);
    e = e.nextSiblingElement();
  }

  const RuleList rules = RulesXmlHelper::parse(*parsed.tree);
  FUZZ_CHECK(rules.size() == root.children().size());
  for (const auto& r : rules) {
    FUZZ_CHECK(r != nullptr);
    if (r->appRec) FUZZ_CHECK(GlobalVars::APP_VO_DICT.count(r->appRec->id) == 1);
    if (r->productRec) FUZZ_CHECK(GlobalVars::PRODUCT_VO_DICT.count(r->productRec->id) == 1);
    if (r->serviceRec) FUZZ_CHECK(GlobalVars::SERVICE_VO_DICT.count(r->serviceRec->id) == 1);
    if (!r->clauses) continue;
    for (const auto& c : *r->clauses) FUZZ_CHECK(c != nullptr);
  }

  // What the next start reads back (the root element as stored) must be the same list.
  const core::xml::TreeParsed again = core::xml::parseTree(parsed.root, SynchroManager::listLimits());
  FUZZ_CHECK(again.ok(), again.error + QStringLiteral(" in ") + QString::fromUtf8(parsed.root.left(400)));
  const RuleList reread = RulesXmlHelper::parse(*again.tree);
  FUZZ_CHECK(reread.size() == rules.size());
  for (std::size_t i = 0; i < rules.size(); ++i)
    FUZZ_CHECK(describe(*reread[i]) == describe(*rules[i]), describe(*rules[i]) + QStringLiteral(" became ") + describe(*reread[i]));
  clearDictionaries();
  return 0;
}
