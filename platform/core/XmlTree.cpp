/*
 * Stores a document's nodes as numbered records and answers navigation and text queries on them.
 * add() and intern() fill the tree: records go into fixed blocks, element names into one byte
 * array with a hash table over it. A Node follows first-child and next-sibling links through
 * childElement(); a lookup by name first turns the name into its number, so the walk compares
 * integers.
 */
#include "core/XmlTree.h"

#include <QStringDecoder>

#include <QHashFunctions>

namespace core::xml {

// Appends at index count_ and opens a block only when that index reaches a multiple of 16384: node
// 20000 lies in block 1 at offset 3616. Earlier records stay in place, so references to them
// survive.
quint32 Tree::add(const Rec& r) {
  const quint32 i = count_++;
  if ((i >> kBlockShift) >= blocks_.size()) blocks_.push_back(std::make_unique<Rec[]>(size_t(1) << kBlockShift));
  rec(i) = r;
  return i;
}

// The extra end entry makes id + 1 valid for the last name too: with the names a and item the
// starts are 0, 1, 5, so name 1 is bytes 1 to 4.
QByteArrayView Tree::name(quint32 id) const {
  return QByteArrayView(names_.constData() + nameStart_[id], nameStart_[id + 1] - nameStart_[id]);
}

quint32 Tree::findName(QByteArrayView utf8) const {
  if (slots_.empty()) return kNone;
  // The table size is a power of two (64, then doubled), so the mask can stand in for a modulo. A
  // free slot ends the probe, which is why the table must never fill up.
  const size_t mask = slots_.size() - 1;
  for (size_t h = qHash(utf8) & mask; slots_[h] != 0; h = (h + 1) & mask)
    if (name(slots_[h] - 1) == utf8) return slots_[h] - 1;
  return kNone;
}

quint32 Tree::intern(QByteArrayView utf8) {
  if (const quint32 known = findName(utf8); known != kNone) return known;
  const quint32 id = quint32(nameStart_.size() - 1);
  names_.append(utf8);
  nameStart_.push_back(quint32(names_.size()));
  // Kept at most three quarters full, so that a probe ends soon.
  if (size_t(id + 1) * 4 > slots_.size() * 3) {
    // The first name finds no table and gets 64 slots; the 49th passes three quarters (196 > 192)
    // and doubles them to 128.
    std::vector<quint32> grown(std::max<size_t>(64, slots_.size() * 2), 0);
    const size_t mask = grown.size() - 1;
    for (quint32 n = 0; n <= id; ++n) {
      size_t h = qHash(name(n)) & mask;
      while (grown[h] != 0) h = (h + 1) & mask;
      grown[h] = n + 1;
    }
    slots_ = std::move(grown);
  } else {
    const size_t mask = slots_.size() - 1;
    size_t h = qHash(utf8) & mask;
    while (slots_[h] != 0) h = (h + 1) & mask;
    slots_[h] = id + 1;
  }
  return id;
}

// Tests from itself first, so callers pass a first child or a next link, not the current node.
quint32 Tree::childElement(quint32 from, quint32 nameId) const {
  for (quint32 c = from; c != kNone; c = rec(c).next)
    if (!isText(c) && (nameId == kNone || rec(c).head == nameId)) return c;
  return kNone;
}

Node Tree::root() const { return count_ ? Node(this, 0) : Node(); }

qsizetype Tree::bytesUsed() const {
  return qsizetype(blocks_.size() * (size_t(1) << kBlockShift) * sizeof(Rec)) + text_.capacity() + names_.capacity() +
         qsizetype((nameStart_.capacity() + slots_.capacity()) * sizeof(quint32));
}

QString Node::localName() const {
  if (!tree_) return {};
  const QByteArrayView n = tree_->name(tree_->rec(index_).head);
  return QString::fromUtf8(n.data(), n.size());
}

QString Node::text() const {
  QByteArray out;
  if (tree_) {
    // Pre-order walk; the stack holds where to go on after each open element (at most the depth).
    std::vector<quint32> after;
    quint32 c = tree_->rec(index_).a;
    for (;;) {
      if (c == Tree::kNone) {
        if (after.empty()) break;
        c = after.back();
        after.pop_back();
        continue;
      }
      const Tree::Rec& r = tree_->rec(c);
      if (r.head & Tree::kTextBit) {
        out.append(tree_->text_.constData() + (r.head & ~Tree::kTextBit), r.a);
        c = r.next;
      } else {
        // For x, an element holding y, then z, the walk takes x, saves z, takes y and comes back
        // to z. A saved kNone just leads to the next pop.
        after.push_back(r.next);
        c = r.a;
      }
    }
  }
  if (out.isEmpty()) return QString(QLatin1String(""));
  // A text that starts with U+FEFF keeps it, as the DOM keeps it: it is content, not a mark.
  QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return decode(out);
}

Node Node::firstChild(QStringView name) const {
  if (!tree_) return {};
  const quint32 id = tree_->findName(name.toUtf8());
  if (id == Tree::kNone) return {};
  const quint32 c = tree_->childElement(tree_->rec(index_).a, id);
  return c == Tree::kNone ? Node() : Node(tree_, c);
}

Node Node::firstChildElement() const {
  if (!tree_) return {};
  const quint32 c = tree_->childElement(tree_->rec(index_).a, Tree::kNone);
  return c == Tree::kNone ? Node() : Node(tree_, c);
}

Node Node::nextSiblingElement() const {
  if (!tree_) return {};
  const quint32 c = tree_->childElement(tree_->rec(index_).next, Tree::kNone);
  return c == Tree::kNone ? Node() : Node(tree_, c);
}

std::vector<Node> Node::children() const {
  std::vector<Node> out;
  for (Node c = firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) out.push_back(c);
  return out;
}

std::vector<Node> Node::children(QStringView name) const {
  std::vector<Node> out;
  if (!tree_) return out;
  const quint32 id = tree_->findName(name.toUtf8());
  if (id == Tree::kNone) return out;
  for (quint32 c = tree_->childElement(tree_->rec(index_).a, id); c != Tree::kNone;
       c = tree_->childElement(tree_->rec(c).next, id))
    out.emplace_back(Node(tree_, c));
  return out;
}

}  // namespace core::xml
