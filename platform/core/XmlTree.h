#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>
#include <memory>
#include <vector>

#include "core/Lifetime.h"
#include "core/Xml.h"

namespace core::xml {

class Tree;

// A compact, read-only element tree of a document, for lists that may be large.
// - Built by parseTree() in one streaming pass with the same bounds as parse() (depth, size,
//   attributes, root children, nodes when a node bound is set); a refused document builds no tree.
// - Holds elements and their text only: attributes, comments, processing instructions and
//   unresolved entity references are not kept.
// - Element names are local names (namespace processing is on; prefixes are not kept).
// - text() has the meaning of QDomElement::text() on a QDomDocument read with namespace
//   processing: the text of every descendant in document order, CDATA included, entities
//   resolved, a run of character data outside CDATA that is only white space left out.
// - Every node (element or text run) is 12 bytes, text is kept once in UTF-8 and names once each.
//   Without entities that a document type declares, a document holds at most 2 nodes and 1 byte
//   of text per 5 bytes ("x<a/>" repeated), 5 bytes of tree per byte; a tree that would take
//   more than that (nodes and text) is refused, so that an accepted document costs its own size,
//   5 times its size for the tree at most, and what the streaming reader holds (a block of the
//   document, the current token).
// - Immutable once built: any number of threads may read it at once. A Node is a plain handle
//   (tree and index) and is valid as long as its tree lives; the null Node answers null or empty.
class Node {
 public:
  Node() = default;

  bool isNull() const { return tree_ == nullptr; }
  // The element's local name; empty for the null node.
  QString localName() const;
  // All descendant text in document order; "" (not null) when there is none.
  QString text() const;
  // The first child element with that local name, or the null node.
  Node firstChild(QStringView name) const;
  Node firstChild(QLatin1String name) const { return firstChild(QString(name)); }
  // The first child element, and the next sibling element; the null node when there is none.
  Node firstChildElement() const;
  Node nextSiblingElement() const;
  // The child elements in document order.
  std::vector<Node> children() const;
  // The child elements with that local name, in document order.
  std::vector<Node> children(QStringView name) const;

  bool operator==(const Node& o) const { return tree_ == o.tree_ && index_ == o.index_; }

 private:
  friend class Tree;
  Node(const Tree* tree, quint32 index) : tree_(tree), index_(index) {}
  const Tree* tree_ = nullptr;
  quint32 index_ = 0;
};

class Tree {
 public:
  static constexpr int kBytesPerInputByte = 5;

  // The root element (never null in a built tree).
  Node root() const;
  // Elements and text runs.
  qsizetype nodeCount() const { return count_; }
  // Bytes the tree holds (nodes, text, names), without its document.
  qsizetype bytesUsed() const;

  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

 private:
  friend class Node;
  friend class TreeBuilder;
  Tree() = default;

  static constexpr quint32 kNone = 0xFFFFFFFFu;
  static constexpr quint32 kTextBit = 0x80000000u;
  static constexpr int kBlockShift = 14;  // 16384 nodes (192 KiB) a block
  // An element: head is its name's number, a its first child. A text run: head is kTextBit and
  // its offset in text_, a its length. next is the next sibling.
  struct Rec {
    quint32 head;
    quint32 a;
    quint32 next;
  };
  static_assert(sizeof(Rec) == 12);

  const Rec& rec(quint32 i) const { return blocks_[i >> kBlockShift][i & ((1u << kBlockShift) - 1)]; }
  Rec& rec(quint32 i) { return blocks_[i >> kBlockShift][i & ((1u << kBlockShift) - 1)]; }
  quint32 add(const Rec& r);
  bool isText(quint32 i) const { return rec(i).head & kTextBit; }
  // The number of a name, or kNone when no element has it.
  quint32 findName(QByteArrayView utf8) const;
  quint32 intern(QByteArrayView utf8);
  QByteArrayView name(quint32 id) const;
  quint32 childElement(quint32 from, quint32 name) const;

  // Nodes in document order (pre-order), in fixed blocks: growing never copies them.
  std::vector<std::unique_ptr<Rec[]>> blocks_;
  quint32 count_ = 0;
  QByteArray text_;
  // Names: their bytes one after the other, where each starts (one extra at the end), and an
  // open-addressing table of name numbers + 1 (0 for a free slot).
  QByteArray names_;
  std::vector<quint32> nameStart_{0};
  std::vector<quint32> slots_;
};

// The outcome of parseTree().
struct TreeParsed {
  std::shared_ptr<const Tree> tree;  // null when refused
  // The root element alone as the document spelled it, in UTF-8 (as Parsed::root).
  QByteArray root;
  QString error;
  bool ok() const { return tree != nullptr; }
};
// Builds the tree of a document, or refuses it (not well-formed, no root element, beyond the
// limits, or beyond the tree's own size bound).
TreeParsed parseTree(const QByteArray& bytes, const Limits& limits = {});
// parseTree() on a worker thread; done gets the result on a later turn of the loop, never inside
// this call, and is dropped when owner dies first.
void parseTreeAsync(QByteArray bytes, const Limits& limits, const Lifetime* owner, std::function<void(TreeParsed)> done);

}  // namespace core::xml
