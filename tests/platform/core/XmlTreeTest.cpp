/*
 * Checks the compact XML tree: finding elements by local name, joining their text, and the bound
 * on its size. Lookups hand out light node values, and a failed lookup yields a null node that can
 * be asked further. The size test sets dense documents, which must fit, against short ones whose
 * entities expand into far more than they take on the page.
 */
#include <gtest/gtest.h>

#include "core/XmlTree.h"

namespace {

using core::xml::Node;
using core::xml::parseTree;

QByteArray repeated(const QByteArray& unit, int count) {
  QByteArray out;
  for (int i = 0; i < count; ++i) out += unit;
  return out;
}

TEST(XmlTreeTest, ElementsTextAndLookupsByLocalName) {
  const core::xml::TreeParsed p = parseTree(
      "<r xmlns:p=\"urn:p\"><p:a>one<b>two</b><!-- c --><![CDATA[<3>]]></p:a>\n  <b/><a>&amp;</a><c><a>deep</a></c></r>");
  ASSERT_TRUE(p.ok()) << p.error.toStdString();
  const Node r = p.tree->root();
  EXPECT_EQ(r.localName(), "r");
  // Text is gathered from all depths in document order. The comment and the white space between
  // elements leave no trace, and CDATA counts as plain text.
  EXPECT_EQ(r.text(), "onetwo<3>&deep");
  const std::vector<Node> kids = r.children();
  ASSERT_EQ(kids.size(), 4u);
  EXPECT_EQ(kids[0].localName(), "a");  // without its prefix
  EXPECT_EQ(kids[0].text(), "onetwo<3>");
  EXPECT_EQ(r.firstChild(u"a"), kids[0]);
  EXPECT_EQ(r.children(u"a"), (std::vector<Node>{kids[0], kids[2]}));  // not the grandchild
  EXPECT_EQ(kids[1].text(), "");
  // A null QString also compares equal to "", so the line above could not tell the two apart.
  EXPECT_FALSE(kids[1].text().isNull());
  // The step passes over the white space between the two elements.
  EXPECT_EQ(kids[0].nextSiblingElement(), kids[1]);
  EXPECT_TRUE(kids[3].nextSiblingElement().isNull());
  EXPECT_TRUE(r.firstChild(u"nowhere").isNull());
  EXPECT_TRUE(kids[1].firstChildElement().isNull());
}

TEST(XmlTreeTest, TheNullNodeAnswersNullOrEmpty) {
  // Because each answer is null or empty, a chain of lookups needs no check after every step.
  const Node null;
  EXPECT_TRUE(null.isNull());
  EXPECT_TRUE(null.localName().isEmpty());
  EXPECT_EQ(null.text(), "");
  EXPECT_TRUE(null.firstChild(u"a").isNull());
  EXPECT_TRUE(null.firstChildElement().isNull());
  EXPECT_TRUE(null.nextSiblingElement().isNull());
  EXPECT_TRUE(null.children().empty());
  EXPECT_TRUE(null.children(u"a").empty());
}

// The densest documents there are without declared entities fit the tree's bound; entities that
// expand into more elements or text than that are refused.
TEST(XmlTreeTest, ATreeNeverTakesMoreThanItsBoundPerByteOfTheDocument) {
  struct Case {
    const char* name;
    QByteArray xml;
    bool accepted;
  };
  // Each &e; takes 3 bytes and yields 100 elements, so 200 of them make 20000 elements out of 600
  // bytes. The same number written out in full is accepted above, which shows that the ratio to
  // the input decides and not the count.
  const QByteArray elements = "<!DOCTYPE r [<!ENTITY e \"" + repeated("<a/>", 100) + "\">]>";
  const QByteArray text = "<!DOCTYPE r [<!ENTITY t \"" + QByteArray(1000, 'x') + "\">]>";
  const std::vector<Case> cases = {
      {"empty elements", "<r>" + repeated("<a/>", 20000) + "</r>", true},
      {"text between empty elements", "<r>" + repeated("x<a/>", 20000) + "</r>", true},
      {"elements from an entity, a few", elements + "<r>&e;</r>", true},
      {"elements from an entity, many", elements + "<r>" + repeated("&e;", 200) + "</r>", false},
      {"text from an entity, a few", text + "<r>&t;</r>", true},
      {"text from an entity, many", text + "<r>" + repeated("&t;", 200) + "</r>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const core::xml::TreeParsed p = parseTree(c.xml);
    EXPECT_EQ(p.ok(), c.accepted) << p.error.toStdString();
    if (!p.ok()) continue;
    // Without the half-filled last block of nodes and the names.
    EXPECT_LE(p.tree->nodeCount() * 12, c.xml.size() * core::xml::Tree::kBytesPerInputByte);
  }
  const core::xml::TreeParsed dense = parseTree("<r>" + repeated("x<a/>", 20000) + "</r>");
  ASSERT_TRUE(dense.ok());
  // 20000 elements, 20000 pieces of text between them and the root. The children counted next are
  // the elements alone.
  EXPECT_EQ(dense.tree->nodeCount(), 40001);
  EXPECT_EQ(dense.tree->root().children().size(), 20000u);
  EXPECT_EQ(dense.tree->root().text(), QString(20000, 'x'));
}

}  // namespace
