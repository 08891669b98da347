// The list readers on the compact tree give the records a DOM gave. DomReader below is the
// readers as they were written on QDomDocument; each document of the table is read through both
// and every field of every record, the sharing of sensors between clauses and the dictionaries
// must come out the same.
#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>

#include "core/Lenient.h"
#include "core/Xml.h"
#include "core/XmlTree.h"
#include "globalvars/GlobalVars.h"
#include "synchro/SynchroManager.h"
#include "synchro/rules/MediaXmlHelper.h"
#include "synchro/rules/RulesXmlHelper.h"

namespace {

namespace DomReader {

// An absent child gives an empty string that is not null. s() prints null and empty differently,
// so a tree reader returning a null string here would show up as a difference.
QString text(const QDomElement& parent, const char* name) {
  const QDomElement e = core::xml::firstChild(parent, QLatin1String(name));
  return e.isNull() ? QString(QLatin1String("")) : e.text();
}
// The conversion starts from text(), so an absent element and one without content go through the
// lenient parser as the same empty string. The inputs are deliberately uneven: the table holds
// "12abc", " 7 " and an id too long for 32 bits.
int integer(const QDomElement& p, const char* name) { return core::lenient::toInt(text(p, name)); }
double real(const QDomElement& p, const char* name) { return core::lenient::toNumber(text(p, name)); }

// One template serves both recommendation types because their constructors take the same ten
// arguments in the same order. Three integers come first and seven strings follow, so two swapped
// neighbours would still compile and would show only in the compared text.
template <class T>
std::shared_ptr<T> recommendation(const QDomElement& e) {
  return std::make_shared<T>(integer(e, "id"), integer(e, "media"), integer(e, "headerFile"), text(e, "info"),
                             text(e, "link"), text(e, "description"), text(e, "title"), text(e, "subtitle"),
                             text(e, "phone"), text(e, "website"));
}

ClauseList clauses(const QDomElement& e) {
  ClauseList out;
  // Declared outside the loop so that a clause without a sensor shares the record of the nearest
  // earlier clause that had one. It starts as null, so clauses before the first sensor get none,
  // and a new call starts afresh, so nothing carries over from one rule to the next.
  std::shared_ptr<SensorVo> sensor;
  for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
    // With several sensors in one clause the last one wins, since every pass replaces the pointer.
    // Each pass also makes a new record, so two clauses share a sensor only by carrying it over,
    // not by having equal content.
    for (const QDomElement& s : core::xml::children(c, QStringLiteral("sensor")))
      sensor = std::make_shared<SensorVo>(real(s, "defaultValue"), real(s, "maxiValue"), real(s, "minValue"),
                                          text(s, "name"), real(s, "refreshRate"), integer(s, "id"));
    // The pointer is passed on rather than the sensor's values, because describe() checks which
    // clauses point to the same record.
    out.push_back(std::make_shared<ClauseVo>(text(c, "operation"), integer(c, "rule"), text(c, "value"),
                                             integer(c, "id"), sensor));
  }
  return out;
}

// Reads the rules and, as a side effect, files their recommendations in the GlobalVars
// dictionaries. Those outlive the call, so a caller comparing two readers has to copy the
// dictionaries to text and reset them in between.
RuleList rules(const QDomElement& root) {
  RuleList out;
  // The name of the child element is not checked, so a media list also yields one rule for each of
  // its entries. The test relies on this when it sends every accepted document through both
  // readers.
  for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    auto rule = std::make_shared<RuleVo>();
    rule->enabled = RulesXmlHelper::getBooleanValue(text(e, "enabled"));
    rule->label = text(e, "label");
    rule->priority = integer(e, "priority");
    // Set without looking at the document; the tree reader has to give the same value.
    rule->published = true;
    rule->type = text(e, "ruleType");
    rule->version = integer(e, "version");
    rule->id = integer(e, "id");
    // Payloads are found by walking the children, not by looking up a name, so a repeated payload
    // replaces the earlier one in the rule. With products 1 and 2 in one rule, the rule keeps
    // product 2 while the dictionary holds both.
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
      const QString name = core::xml::localName(c);
      if (name == QLatin1String("appRecommendation")) {
        rule->appRec = std::make_shared<AppRecVo>(text(c, "androidPackage"), text(c, "applePackage"),
                                                  text(c, "description"), integer(c, "iconFile"), integer(c, "media"),
                                                  text(c, "title"), integer(c, "id"), text(c, "subtitle"));
        // The dictionary shares the record with the rule and is keyed by id, so a later record
        // with the same id takes the place of the earlier one there, while the earlier rule keeps
        // its own.
        GlobalVars::APP_VO_DICT[rule->appRec->id] = rule->appRec;
      } else if (name == QLatin1String("smeRule")) {
        rule->smeRule = std::make_shared<SmeRuleVo>(integer(c, "media"), integer(c, "id"), text(c, "subtitle"));
      } else if (name == QLatin1String("productRecommendation")) {
        rule->productRec = recommendation<ProductRecVo>(c);
        GlobalVars::PRODUCT_VO_DICT[rule->productRec->id] = rule->productRec;
      } else if (name == QLatin1String("serviceRecommendation")) {
        rule->serviceRec = recommendation<ServiceRecVo>(c);
        GlobalVars::SERVICE_VO_DICT[rule->serviceRec->id] = rule->serviceRec;
      } else if (name == QLatin1String("clauses")) {
        // An empty clauses element gives an empty list, not a null pointer, and describe() tells
        // the two apart. A second clauses element replaces the whole list instead of adding to it.
        rule->clauses = std::make_shared<ClauseList>(clauses(c));
      }
    }
    out.push_back(std::move(rule));
  }
  return out;
}

// Takes every child element of the root as one media entry, whatever its name, and files it in
// MEDIAS_DICT as it goes.
MediaList medias(const QDomElement& root) {
  MediaList out;
  for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    out.push_back(std::make_shared<MediaVo>(text(e, "extension"), text(e, "fileID"), text(e, "fileName"),
                                            integer(e, "version"), integer(e, "id"), text(e, "type")));
    // Two entries with the same id both stay in the list, but the dictionary keeps the later one.
    // In the "medias" document id 3 appears twice, so MEDIAS_DICT ends with the Video entry under
    // 3.
    GlobalVars::MEDIAS_DICT[out.back()->id] = out.back();
  }
  return out;
}

}  // namespace DomReader

// Text fields with their null-ness, numbers in full.
QString s(const QString& t) { return t.isNull() ? QStringLiteral("<null>") : QLatin1Char('[') + t + QLatin1Char(']'); }
// Seventeen significant digits are enough to tell any two different doubles apart, so equal text
// means equal numbers. Integers and booleans convert to double without loss, and a NaN prints as
// text and so compares equal to another NaN.
QString n(double v) { return QString::number(v, 'g', 17); }

QString describe(const AppRecVo& a) {
  return QStringList{s(a.androidPackage), s(a.applePackage), s(a.description), n(a.iconFile), n(a.media),
                     s(a.title),          s(a.subtitle),     n(a.id)}
      .join(',');
}
// Works on both recommendation types because it needs only the field names they have in common.
template <class T>
QString describeRecommendation(const T& p) {
  return QStringList{n(p.id),    n(p.media),       n(p.headerFile), s(p.info),  s(p.link),
                     s(p.description), s(p.title), s(p.subtitle),   s(p.phone), s(p.website)}
      .join(',');
}

// Writes one line per rule with the fields joined by bars. An absent payload becomes "-", so it
// differs from a payload whose fields are all empty. played and used are not set by DomReader, so
// for them the comparison covers the values a new RuleVo starts with.
QString describe(const RuleList& rules) {
  QStringList out;
  for (const auto& r : rules) {
    QStringList f{n(r->enabled), s(r->label), n(r->priority), n(r->published), s(r->type), n(r->version), n(r->id),
                  n(r->played), n(r->used)};
    f << (r->appRec ? QStringLiteral("app{") + describe(*r->appRec) + '}' : QStringLiteral("-"));
    // The three strings go to a single arg() call, which fills the markers in one pass. A subtitle
    // that itself contains "%1" is therefore left as it is.
    f << (r->smeRule ? QStringLiteral("sme{%1,%2,%3}").arg(n(r->smeRule->media), n(r->smeRule->id), s(r->smeRule->subtitle))
                     : QStringLiteral("-"));
    f << (r->productRec ? QStringLiteral("product{") + describeRecommendation(*r->productRec) + '}' : QStringLiteral("-"));
    f << (r->serviceRec ? QStringLiteral("service{") + describeRecommendation(*r->serviceRec) + '}' : QStringLiteral("-"));
    if (!r->clauses) {
      f << QStringLiteral("no clauses");
    } else {
      // Which clause's sensor record each clause shares.
      std::vector<const SensorVo*> seen;
      for (const auto& c : *r->clauses) {
        QString sensor = QStringLiteral("-");
        if (c->sensor) {
          // Sensors are numbered in the order in which they first appear, so the text shows the
          // sharing without memory addresses, which would differ between the two readers. The
          // numbering starts again at #0 for each rule.
          const auto at = std::find(seen.begin(), seen.end(), c->sensor.get());
          if (at == seen.end()) seen.push_back(c->sensor.get());
          const SensorVo& v = *c->sensor;
          // The chained arg() calls are harmless here because the first one inserts a plain
          // number, which cannot bring in a new marker before the second call runs.
          sensor = QStringLiteral("#%1{%2}").arg(std::find(seen.begin(), seen.end(), c->sensor.get()) - seen.begin())
                       .arg(QStringList{n(v.defaultValue), n(v.maxiValue), n(v.minValue), s(v.name), n(v.refreshRate),
                                        n(v.id)}
                                .join(','));
        }
        f << QStringLiteral("clause{%1,%2,%3,%4,%5}").arg(s(c->operation), n(c->rule), s(c->value), n(c->id), sensor);
      }
    }
    out << f.join('|');
  }
  return out.join('\n');
}

QString describe(const MediaList& medias) {
  QStringList out;
  for (const auto& m : medias)
    out << QStringList{s(m->extension), s(m->fileId), s(m->fileName), n(m->version), n(m->id), s(m->type)}.join(',');
  return out.join('\n');
}

// Prints the key as well as the record, so a record filed under an id other than its own also
// shows up as a difference.
QString dictionaries() {
  QStringList out;
  for (const auto& [id, a] : GlobalVars::APP_VO_DICT) out << QStringLiteral("app %1 %2").arg(id).arg(describe(*a));
  for (const auto& [id, p] : GlobalVars::PRODUCT_VO_DICT)
    out << QStringLiteral("product %1 %2").arg(id).arg(describeRecommendation(*p));
  for (const auto& [id, p] : GlobalVars::SERVICE_VO_DICT)
    out << QStringLiteral("service %1 %2").arg(id).arg(describeRecommendation(*p));
  // Wraps the single record in a list so that the MediaList overload of describe() can be used for
  // it.
  for (const auto& [id, m] : GlobalVars::MEDIAS_DICT) out << QStringLiteral("media %1 %2").arg(id).arg(describe(MediaList{m}));
  return out.join('\n');
}

// Documents as any reader takes them, entities included.
core::xml::Limits anyDocument() {
  // Only maxNodes is changed; the other limits keep the defaults of core::xml::Limits.
  core::xml::Limits limits;
  limits.maxNodes = -1;
  return limits;
}

// The name labels failures and also identifies the document in the expected lists of refused
// documents, so renaming a refused entry means changing those lists too.
struct Doc {
  std::string name;
  QByteArray bytes;
};

// Puts the byte-order mark in front of little-endian code units: a text starting with "<" begins
// with the bytes FF FE 3C 00.
QByteArray utf16(const QString& text) {
  QStringEncoder enc(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
  return enc.encode(text);
}

// Returns the files first, folder by folder, and the inline documents after them. The order
// matters because the test compares the refused names as ordered lists.
std::vector<Doc> table() {
  std::vector<Doc> docs;
  // The fixtures: the stand-in's content and the fuzz seeds.
  for (const QString& folder : {QStringLiteral("/tools/standin/content"), QStringLiteral("/fuzz/corpus/rules"),
                                QStringLiteral("/fuzz/corpus/medias")}) {
    const QDir dir(QStringLiteral(KORVEL_SOURCE_DIR) + folder);
    // Sorting by name keeps the order the same on every file system.
    for (const QString& file : dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
      QFile f(dir.filePath(file));
      EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
      docs.push_back({(folder + '/' + file).toStdString(), f.readAll()});
    }
  }
  // A wrong path makes entryList() return nothing without an error, and the test would then run on
  // the inline documents alone. This count makes that visible.
  EXPECT_GE(docs.size(), 14u);
  // Covers the sensor rules in four clauses. The first brings sensor 8, the second has none and
  // shares it, the third has Weather and then Store and keeps Store, and the fourth shares Store,
  // so describe() prints #0, #0, #1, #1. The empty minValue and the refreshRate "x" go through the
  // lenient number conversion.
  const char* rule =
      "<rule><enabled>true</enabled><label>Fuel stop</label><priority>2</priority><ruleType>APP_RECOMMENDATION"
      "</ruleType><version>3</version><id>4</id><appRecommendation><androidPackage>a.b</androidPackage>"
      "<applePackage>c.d</applePackage><description>Desc</description><iconFile>5</iconFile><media>6</media>"
      "<title>T</title><id>40</id><subtitle>S</subtitle></appRecommendation><clauses><clause><operation>Sup"
      "</operation><rule>4</rule><value>30</value><id>1</id><sensor><defaultValue>1.5</defaultValue><maxiValue>250"
      "</maxiValue><minValue></minValue><name>Speed</name><refreshRate>x</refreshRate><id>8</id></sensor></clause>"
      "<clause><operation>Inf</operation><id>2</id></clause><clause><sensor><name>Weather</name></sensor><sensor>"
      "<name>Store</name></sensor><id>3</id></clause><clause><id>4</id></clause></clauses></rule>";
  // Many of these split one text into several nodes, which a reader has to join again: "1<!-- 9
  // -->2" reads as 12, and "1<x>2</x>3" as 123, because the DOM's text() includes nested elements.
  // Others vary prefixes, encodings, repeated payloads and odd numbers. A new entry that is
  // refused must also be added to the expected lists, at its place in the order.
  const std::vector<Doc> tricky = {
      {"inline rule", QByteArray("<rules>") + rule + rule + "</rules>"},
      {"CDATA", "<rules><rule><label><![CDATA[a <b> & c]]></label><id><![CDATA[1]]>2</id>"
                "<enabled>t<![CDATA[ru]]>e</enabled></rule></rules>"},
      {"CDATA of white space", "<rules><rule><label><![CDATA[  ]]></label><ruleType> <![CDATA[ ]]> </ruleType>"
                               "<id>1<![CDATA[ ]]>2</id></rule></rules>"},
      {"entities", "<rules><rule><label>A &amp; B &lt;C&gt; &quot;&apos; &#233;&#x1F600;</label><id>&#55;</id>"
                   "</rule></rules>"},
      {"declared entities", "<!DOCTYPE rules [<!ENTITY who \"Korvel\"><!ENTITY part \"<label>from &who;</label>\">]>"
                            "<rules><rule><ruleType>&who; cars</ruleType>&part;<id>&#x33;</id></rule></rules>"},
      {"undeclared entity with an external subset",
       "<!DOCTYPE rules SYSTEM \"rules.dtd\"><rules><rule><label>a&ext;b</label></rule></rules>"},
      {"character references of white space", "<rules><rule><label>&#32;&#160;</label><subtitle>&#9;x</subtitle>"
                                              "<ruleType>&#160;</ruleType></rule></rules>"},
      {"default namespace", "<rules xmlns=\"urn:a\"><rule><label>L</label><id>3</id><smeRule><media>2</media>"
                            "</smeRule></rule></rules>"},
      {"prefixes", "<k:rules xmlns:k=\"urn:k\" xmlns:m=\"urn:m\"><k:rule><m:label>L</m:label><k:id>3</k:id>"
                   "<m:productRecommendation><k:id>9</k:id><m:link>x</m:link></m:productRecommendation>"
                   "<m:clauses><k:c><m:sensor><k:name>Speed</k:name></m:sensor></k:c><k:c/></m:clauses>"
                   "</k:rule></k:rules>"},
      {"mixed text", "<rules>before<rule>in rule<label>a<b>b<i>i</i></b>c</label><id>1<x>2</x>3</id></rule>after"
                     "</rules>"},
      {"comments and instructions inside fields",
       "<rules><rule><id>1<!-- 9 -->2</id><enabled>tr<!---->ue</enabled><label> a <!-- x --> </label>"
       "<ruleType>A<?pi data?>B</ruleType><!-- a comment child --></rule></rules>"},
      {"white space", "<rules>\n  <rule>\n    <label>  </label>\n    <id> 7 </id>\n    <priority>\t2\r\n</priority>\n"
                      "    <enabled>\n TRUE \n</enabled>\n  </rule>\n</rules>\n"},
      {"nested fields", "<rules><rule><id><id>5</id></id><label><label>x</label>y</label></rule></rules>"},
      {"payloads twice and ids again",
       "<rules><rule><productRecommendation><id>1</id><title>first</title></productRecommendation>"
       "<productRecommendation><id>2</id><title>second</title></productRecommendation><serviceRecommendation>"
       "<id>1</id><phone>1</phone></serviceRecommendation><smeRule><id>1</id></smeRule><smeRule><id>2</id></smeRule>"
       "</rule><rule><productRecommendation><id>1</id><title>third</title></productRecommendation><clauses/>"
       "<serviceRecommendation><id>1</id><phone>2</phone></serviceRecommendation></rule></rules>"},
      {"lenient numbers", "<rules><rule><id>12abc</id><priority>-3.9</priority><version>1e3</version>"
                          "<label/></rule><rule><id>99999999999</id><priority> </priority></rule></rules>"},
      {"sensor carry-over", "<rules><rule><clauses><c><sensor><name>Speed</name><refreshRate>0x10</refreshRate>"
                            "</sensor></c><c/><c><sensor/></c><c/></clauses><clauses><c/></clauses></rule></rules>"},
      {"medias", "<medias><media><extension>png</extension><fileID><![CDATA[pic]]></fileID><fileName>p.png"
                 "</fileName><version>2</version><id>3</id><type>Picture</type></media><media><fileID>a&amp;b</fileID>"
                 "<id>3</id><type>Video</type></media><media/><media><extension>../x</extension><fileID>up</fileID>"
                 "</media></medias>"},
      {"UTF-16 with a byte-order mark",
       utf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><medias><media><fileID>\u00e9t\u00e9</fileID>"
                            "<id>1</id></media></medias>"))},
      {"Latin-1 declared", QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><rules><rule><label>caf\xe9"
                                      "</label></rule></rules>")},
      {"empty root", "<rules/>"},
      {"not well-formed", "<rules><rule></rules>"},
      {"undeclared prefix", "<rules><x:rule/></rules>"},
  };
  docs.insert(docs.end(), tricky.begin(), tricky.end());
  return docs;
}

// Both readers fill the same global dictionaries, so the steps have a fixed order: reset, read
// with the DOM, copy the dictionaries to text, reset, read with the tree, compare.
TEST(TreeAgainstDom, EveryDocumentReadsIntoTheSameRecordsAndDictionaries) {
  std::vector<std::string> refused, listRefused;
  for (const Doc& d : table()) {
    SCOPED_TRACE(d.name);
    GlobalVars::reset();
    QDomDocument dom;
    const bool domOk = core::xml::parse(d.bytes, dom, nullptr, anyDocument());
    const core::xml::TreeParsed tree = core::xml::parseTree(d.bytes, anyDocument());
    // Both parsers must agree on whether the document is acceptable at all. ASSERT leaves the
    // whole test here, so the documents after a disagreement are not looked at.
    ASSERT_EQ(tree.ok(), domOk) << tree.error.toStdString();
    if (!domOk) {
      refused.push_back(d.name);
      continue;
    }
    // A list the app accepts is stored as its root alone, which reads again as the same list.
    const core::xml::TreeParsed list = core::xml::parseTree(d.bytes, SynchroManager::listLimits());
    if (list.ok()) {
      // list.root is parsed again under the same limits. The stored form has to stand on its own,
      // without a prolog or document type in front of it.
      const core::xml::TreeParsed stored = core::xml::parseTree(list.root, SynchroManager::listLimits());
      ASSERT_TRUE(stored.ok()) << stored.error.toStdString();
      EXPECT_EQ(stored.tree->root().text().toStdString(), list.tree->root().text().toStdString());
    } else {
      // These documents were accepted under anyDocument() above, so it is the list limits that
      // refuse them.
      listRefused.push_back(d.name);
    }
    EXPECT_EQ(tree.tree->root().localName(), core::xml::localName(dom.documentElement()));
    // toStdString() makes null and empty strings equal, so this compares characters alone. Whether
    // a field is null is checked further down, through the output of s().
    EXPECT_EQ(tree.tree->root().text().toStdString(), dom.documentElement().text().toStdString());

    const QString domRules = describe(DomReader::rules(dom.documentElement()));
    const QString domMedias = describe(DomReader::medias(dom.documentElement()));
    // Has to be taken before the reset below, and after both DOM readers have run, as each of them
    // adds entries.
    const QString domDictionaries = dictionaries();
    GlobalVars::reset();
    // The parse() calls inside these two checks also fill the dictionaries compared after them, so
    // they can be neither dropped nor moved below that comparison.
    EXPECT_EQ(describe(RulesXmlHelper::parse(*tree.tree)).toStdString(), domRules.toStdString());
    EXPECT_EQ(describe(MediaXmlHelper::parse(*tree.tree)).toStdString(), domMedias.toStdString());
    EXPECT_EQ(dictionaries().toStdString(), domDictionaries.toStdString());
  }
  // Only the documents meant to be refused are.
  EXPECT_EQ(refused, (std::vector<std::string>{"/fuzz/corpus/rules/doctype_inside_root.xml", "not well-formed",
                                                "undeclared prefix"}));
  // As lists, documents whose meaning hangs on their document type are refused too.
  EXPECT_EQ(listRefused, (std::vector<std::string>{"/fuzz/corpus/rules/declared_entity.xml", "declared entities",
                                                    "undeclared entity with an external subset"}));
  // Leaves no records behind for other tests in the same program.
  GlobalVars::reset();
}

// The same, element by element: names, text, order of the children, lookups by name.
TEST(TreeAgainstDom, EveryElementHasTheDomsNameTextAndChildren) {
  for (const Doc& d : table()) {
    SCOPED_TRACE(d.name);
    QDomDocument dom;
    // Skipped without a failure, because the test above already checks which documents are refused
    // and that both parsers agree on it.
    if (!core::xml::parse(d.bytes, dom, nullptr, anyDocument())) continue;
    const core::xml::TreeParsed tree = core::xml::parseTree(d.bytes, anyDocument());
    ASSERT_TRUE(tree.ok());
    // A stack of pairs still to be compared replaces recursion. The last child is visited first,
    // which does no harm, since each pair is compared on its own.
    std::vector<std::pair<QDomElement, core::xml::Node>> todo{{dom.documentElement(), tree.tree->root()}};
    int elements = 0;
    while (!todo.empty()) {
      // The pair is copied, not bound by reference, because pop_back() destroys the stacked one
      // right after.
      auto [e, node] = todo.back();
      todo.pop_back();
      ++elements;
      ASSERT_FALSE(node.isNull());
      EXPECT_EQ(node.localName().toStdString(), core::xml::localName(e).toStdString());
      EXPECT_EQ(node.text().toStdString(), e.text().toStdString());
      const std::vector<core::xml::Node> kids = node.children();
      // The DOM child moves in step with the tree's children. If the tree has too many, the null
      // check inside the loop fails; if it has too few, the check after the loop does.
      QDomElement c = e.firstChildElement();
      for (const core::xml::Node& k : kids) {
        ASSERT_FALSE(c.isNull());
        const QString name = core::xml::localName(c);
        // The lookup uses the DOM's name for the child. Where a name repeats, each pass expects
        // the first child of that name, not the current one, and the next check expects the full
        // number of them.
        EXPECT_EQ(node.firstChild(name), node.children(name).front());
        EXPECT_EQ(node.children(name).size(), size_t(core::xml::children(e, name).size()));
        todo.emplace_back(c, k);
        c = c.nextSiblingElement();
      }
      EXPECT_TRUE(c.isNull());
    }
    EXPECT_GT(elements, 0);
  }
}

}  // namespace
