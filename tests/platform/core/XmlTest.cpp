/*
 * Checks which XML documents are refused and which are read, how the root element's own text is
 * given back, and how a parse off the loop delivers its answer. Documents go through the DOM
 * reader and the compact tree side by side, so that both keep the same bounds and return the same
 * root. Limit cases come mostly in pairs, one exactly at a bound and one just beyond it. The
 * asynchronous test has to turn the event loop itself, since answers arrive through it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <memory>
#include <optional>

#include "core/Loop.h"
#include "core/Xml.h"
#include "core/XmlTree.h"

namespace {

// With levels = 64 the innermost element lies at depth 64 and inner stands inside it, so inner
// must bring no elements of its own if levels is to be the full depth.
QByteArray nested(int levels, const QByteArray& inner = "x") {
  QByteArray out;
  for (int i = 0; i < levels; ++i) out += "<e>";
  out += inner;
  for (int i = 0; i < levels; ++i) out += "</e>";
  return out;
}

QByteArray repeated(const QByteArray& root, const QByteArray& child, qint64 count) {
  QByteArray out = "<" + root + ">";
  // The opening tag is in already; root.size() + 3 is the room for the closing tag with its <, /
  // and >.
  out.reserve(out.size() + child.size() * count + root.size() + 3);
  for (qint64 i = 0; i < count; ++i) out += child;
  return out + "</" + root + ">";
}

// Small bounds, so the cases at them stay quick.
core::xml::Limits small() {
  core::xml::Limits l;
  l.maxRootChildren = 100;
  l.maxNodes = 1000;
  l.maxBytes = 4096;
  l.maxAttributes = 16;
  return l;
}

// A row that leaves out limits is read under the default bounds, not under those of small().
struct LimitCase {
  const char* name;
  QByteArray xml;
  bool accepted;
  core::xml::Limits limits = {};
};

TEST(XmlTest, DocumentsBeyondTheLimitsAreRefusedBeforeAnyTreeIsBuilt) {
  const core::xml::Limits limits = small();
  core::xml::Limits noEntities;
  noEntities.allowEntities = false;
  core::xml::Limits roomy = limits;
  // The row with white space needs this: 998 times the 5 bytes of <f/> and a line feed make 4990,
  // over the 4096 of small(), and the size would refuse it before the node count was tested.
  roomy.maxBytes = 1 << 20;
  QByteArray attributes = "<r><e";
  // Gives exactly 16 attributes, a0 to a15; z in tooMany is the 17th.
  for (int i = 0; i < limits.maxAttributes; ++i) attributes += " a" + QByteArray::number(i) + "=\"\"";
  const QByteArray most = attributes + "/></r>";
  const QByteArray tooMany = attributes + " z=\"\"/></r>";
  // The numbers in the rows follow from the bounds. 998 f elements with r and m are 1000 nodes,
  // and 999 are one too many. The tags <r> and </r> take 7 bytes, so 4096 - 7 letters fill the
  // size exactly. The attribute check counts an = before a quote even in text, so 17 of them
  // exceed the bound of 16, while thousands of plain = signs pass.
  const std::vector<LimitCase> cases = {
      {"64 levels", nested(64), true},
      {"65 levels", nested(65), false},
      // The field that overflowed the stack when the tree was written out.
      {"4,500 levels in a field", "<medias><media><fileID>" + nested(4500) + "</fileID></media></medias>", false},
      {"the deepest at the end", "<r>" + repeated("a", "<b/>", 50) + nested(64) + "</r>", false},
      {"children at the bound", repeated("r", "<m/>", 100), true, limits},
      {"one child too many", repeated("r", "<m/>", 101), false, limits},
      {"grandchildren are not children", "<r>" + repeated("m", "<f/>", 500) + "</r>", true, limits},
      {"nodes at the bound", "<r>" + repeated("m", "<f/>", 998) + "</r>", true, limits},
      {"one node too many", "<r>" + repeated("m", "<f/>", 999) + "</r>", false, limits},
      {"text and attributes are nodes", "<r>" + repeated("m", "<f a=\"1\">t</f>", 333) + "</r>", false, limits},
      {"white space between elements is no node", "<r>" + repeated("m", "<f/>\n", 998) + "</r>", true, roomy},
      {"attributes at the bound", most, true, limits},
      {"one attribute too many", tooMany, false, limits},
      {"'=' before a quote in text counts as attributes", "<r>" + QByteArray("= \"").repeated(17) + "</r>", false, limits},
      {"plain '=' in text is no attribute", "<r>" + QByteArray(4000, '=') + "</r>", true, limits},
      {"size at the bound", "<r>" + QByteArray(4096 - 7, 'x') + "</r>", true, limits},
      {"one byte too many", "<r>" + QByteArray(4096 - 6, 'x') + "</r>", false, limits},
      // An element of very many attributes costs the reader square time: refused unread.
      {"a million attributes", "<r a" + QByteArray(1000000, '=') + "/>", false},
      {"entities declared, not allowed", "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", false, noEntities},
      {"entities declared, allowed", "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", true},
      {"an entity of an external subset, not allowed", "<!DOCTYPE r SYSTEM \"r.dtd\"><r>&e;</r>", false, noEntities},
      {"a document type without entities", "<!DOCTYPE r [<!ELEMENT r ANY>]><r>&amp;&#33;</r>", true, noEntities},
      {"not well-formed", "<r><e></r>", false},
      {"no root", "<?xml version=\"1.0\"?>", false},
      {"invalid UTF-8", "<r>\xC3\x28</r>", false},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-unheard-of\"?><r/>", false},
      {"a document type inside the root", "<r><a>1</a><!DOCTYPE r><b>2</b></r>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDomDocument doc;
    QString error;
    EXPECT_EQ(core::xml::parse(c.xml, doc, &error, c.limits), c.accepted) << error.toStdString();
    // Result, document and error text must agree: a refusal leaves the document null and gives a
    // reason, and success leaves the error empty.
    EXPECT_EQ(doc.isNull(), !c.accepted);
    EXPECT_EQ(error.isEmpty(), c.accepted);
    // The compact tree keeps the same bounds.
    const core::xml::TreeParsed tree = core::xml::parseTree(c.xml, c.limits);
    EXPECT_EQ(tree.ok(), c.accepted) << tree.error.toStdString();
    EXPECT_EQ(tree.error.isEmpty(), c.accepted);
  }
}

struct RootCase {
  const char* name;
  QByteArray xml;
  QByteArray root;
};

TEST(XmlTest, TheRootElementIsGivenAloneInUtf8AsTheDocumentSpelledIt) {
  // The entity, the CDATA section and the CR LF are spellings that a tree written out again need
  // not keep. The root must come back with them byte for byte.
  const QByteArray body = "<rules a=\"1\">\n  <rule><label>Caf\xC3\xA9 &amp; <![CDATA[<x>]]></label><e/></rule>\r\n</rules>";
  QByteArray utf16 = QByteArray("\xFF\xFE", 2);
  const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>\u00e9\u4e2d</r>");
  // The units are copied in the host's byte order, which fits the mark FF FE on a little-endian
  // machine. Each unit takes two bytes, hence size() * 2.
  utf16 += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  // The expected roots are UTF-8 whatever the input was: the Latin-1 byte E9 becomes C3 A9. The
  // row with characters of several bytes guards the offsets, since F0 9F 98 80 is four bytes in
  // UTF-8 but two units in UTF-16, and a position counted in one is wrong in the other once such a
  // character stands before the root.
  const std::vector<RootCase> cases = {
      {"plain", body, body},
      {"declaration and white space", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n" + body + "\n", body},
      {"byte-order mark, comments and instructions", "\xEF\xBB\xBF<?xml version='1.0'?><!-- a > b --><?pi <r/>?>\n" +
                                                         body + "<!-- after -->\n<?after?>",
       body},
      {"document type", "<!DOCTYPE rules [<!ELEMENT rules ANY>]>" + body, body},
      {"declared Latin-1, transcoded", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>Caf\xE9</r>",
       "<r>Caf\xC3\xA9</r>"},
      {"UTF-16 with a byte-order mark, transcoded", utf16, "<r>\xC3\xA9\xE4\xB8\xAD</r>"},
      {"characters of several bytes and of two units before, in and after the root",
       "<?xml version=\"1.0\"?><!-- \xC3\xA9 \xF0\x9F\x98\x80 --><r a=\"\xE4\xB8\xAD\">\xF0\x9F\x98\x80\xC3\xA9</r>"
       "<!-- \xE4\xB8\xAD -->",
       "<r a=\"\xE4\xB8\xAD\">\xF0\x9F\x98\x80\xC3\xA9</r>"},
      {"a root that closes itself", "<?xml version=\"1.0\"?><medias/>", "<medias/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const core::xml::Parsed p = core::xml::parseRooted(c.xml);
    ASSERT_TRUE(p.ok()) << p.error.toStdString();
    EXPECT_EQ(p.root, c.root);
    // The root alone reads back as the same document.
    QDomDocument again;
    // The root carries no declaration any more, so this also shows that it reads correctly as
    // UTF-8, the default of XML.
    ASSERT_TRUE(core::xml::parse(p.root, again));
    EXPECT_EQ(core::xml::serialize(again.documentElement()), core::xml::serialize(p.doc.documentElement()));
    EXPECT_EQ(core::xml::parseTree(c.xml).root, c.root);
  }
  // 65 levels is one beyond the default depth, and a refused document must not hand out a root
  // either.
  EXPECT_TRUE(core::xml::parseTree(nested(65)).root.isEmpty());
  EXPECT_FALSE(core::xml::parseRooted(nested(65)).ok());
  EXPECT_TRUE(core::xml::parseRooted(nested(65)).root.isEmpty());
}

// Runs the loop until cond holds (the worker's answer comes through the loop).
template <class F>
bool spinUntil(F cond) {
  // The bound of ten seconds turns an answer that never comes into a failed test instead of a
  // hang.
  QElapsedTimer t;
  t.start();
  while (!cond() && t.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Qt's events and the calls queued on core::Loop are run separately, so each turn has to serve
    // both.
    core::Loop::runPending();
  }
  return cond();
}

TEST(XmlTest, AParseOffTheLoopAnswersOnALaterTurnAndNotAfterItsOwnerDied) {
  std::optional<core::xml::Parsed> got;
  core::xml::parseAsync("<?xml version=\"1.0\"?><r><a/></r>", {}, nullptr, [&](core::xml::Parsed p) { got = p; });
  // However quick the worker is, nothing may arrive before the loop has turned.
  EXPECT_FALSE(got);
  ASSERT_TRUE(spinUntil([&] { return got.has_value(); }));
  EXPECT_TRUE(got->ok());
  EXPECT_EQ(got->root, "<r><a/></r>");
  EXPECT_EQ(got->doc.documentElement().firstChildElement().tagName(), "a");

  std::optional<core::xml::Parsed> refused;
  // A refusal comes the same way as a success, through the callback, with the reason in error.
  core::xml::parseAsync(nested(65), {}, nullptr, [&](core::xml::Parsed p) { refused = p; });
  ASSERT_TRUE(spinUntil([&] { return refused.has_value(); }));
  EXPECT_FALSE(refused->ok());
  EXPECT_FALSE(refused->error.isEmpty());

  // An owner that is gone gets nothing; a later parse shows the first one has been answered.
  auto owner = std::make_unique<core::Lifetime>();
  bool called = false, after = false;
  core::xml::parseAsync("<r/>", {}, owner.get(), [&](core::xml::Parsed) { called = true; });
  // The owner dies while the parse is under way and before the loop turns, so its answer must be
  // dropped on delivery.
  owner.reset();
  core::xml::parseAsync("<r/>", {}, nullptr, [&](core::xml::Parsed) { after = true; });
  ASSERT_TRUE(spinUntil([&] { return after; }));
  // Some more turns give a late answer the chance to show itself before called is checked.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(called);
}

}  // namespace
