#include "core/Xml.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextStream>
#include <QXmlStreamReader>
#include <memory>
#include <optional>

#include "core/OffLoop.h"
#include "core/XmlTree.h"

namespace core::xml {

namespace {

void fail(QString* error, const QString& why) {
  if (error) *error = why;
}

// How a document is encoded, as an XML reader finds out: by its byte-order mark, else by the
// encoding its declaration names, else UTF-8.
struct Encoding {
  std::optional<QStringConverter::Encoding> known;
  QByteArray declared;
  // UTF-8, read as it stands.
  bool utf8 = false;
  qsizetype bom = 0;
};

Encoding sniff(const QByteArray& bytes) {
  Encoding e;
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    e.known = QStringConverter::Utf8;
    e.bom = 3;
  } else if (bytes.startsWith(QByteArray("\xFF\xFE\x00\x00", 4)))
    e.known = QStringConverter::Utf32LE;
  else if (bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)))
    e.known = QStringConverter::Utf32BE;
  else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith(QByteArray("<\x00?\x00", 4)))
    e.known = QStringConverter::Utf16LE;
  else if (bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArray("\x00<\x00?", 4)))
    e.known = QStringConverter::Utf16BE;
  else if (bytes.startsWith("<?xml")) {
    const qsizetype end = bytes.indexOf("?>");
    if (end > 0 && end < 1024) {
      static const QRegularExpression form(QStringLiteral("\\sencoding\\s*=\\s*([\"'])([A-Za-z][A-Za-z0-9._-]*)\\1"));
      const QRegularExpressionMatch m = form.match(QString::fromLatin1(bytes.left(end)));
      if (m.hasMatch()) e.declared = m.captured(2).toLatin1();
    }
  }
  e.utf8 = e.known ? *e.known == QStringConverter::Utf8
                   : e.declared.isEmpty() || e.declared.compare("UTF-8", Qt::CaseInsensitive) == 0 ||
                         e.declared.compare("UTF8", Qt::CaseInsensitive) == 0;
  return e;
}

// The document decoded to text (without a byte-order mark); nothing when the bytes are not valid
// in their encoding or the encoding is unknown.
std::optional<QString> decode(const QByteArray& bytes, const Encoding& e, QString* error) {
  QStringDecoder decoder = e.known ? QStringDecoder(*e.known) : QStringDecoder(e.declared.constData());
  if (!decoder.isValid()) {
    fail(error, QStringLiteral("unsupported encoding %1").arg(QString::fromLatin1(e.declared)));
    return std::nullopt;
  }
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) {
    fail(error, QStringLiteral("incorrectly encoded content"));
    return std::nullopt;
  }
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}

// The most attributes one start tag can hold: every attribute needs a '=' followed (after
// white space) by a quote, and no '<' may stand inside a tag, so such '=' between two '<' bound
// the attributes of the tag opened by the first. A plain '=' in text is no attribute. Works on
// text, and on UTF-8 bytes (where none of these is ever part of a longer sequence).
template <class Chars>
int mostAttributes(const Chars& chars) {
  int most = 0, here = 0;
  const qsizetype n = chars.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (chars[i] == '<') {
      here = 0;
      continue;
    }
    if (chars[i] != '=') continue;
    // Each stretch of white space is passed once, by the '=' right before it.
    qsizetype j = i + 1;
    while (j < n && (chars[j] == ' ' || chars[j] == '\t' || chars[j] == '\n' || chars[j] == '\r')) ++j;
    if (j < n && (chars[j] == '"' || chars[j] == '\'') && ++here > most) most = here;
  }
  return most;
}

// Where the root element starts and ends, in UTF-16 units of the document's text without its
// byte-order mark (the reader's character offsets).
struct Span {
  qint64 start = -1;
  qint64 end = -1;
};

}  // namespace

// Fills a Tree from the tokens of the streaming pass.
class TreeBuilder {
 public:
  explicit TreeBuilder(qint64 inputBytes) : tree_(new Tree), budget_(inputBytes * Tree::kBytesPerInputByte) {}

  bool start(QStringView name) {
    toUtf8(name, scratch_);
    const quint32 i = tree_->add({tree_->intern(scratch_), Tree::kNone, Tree::kNone});
    link(i);
    open_.push_back({i, Tree::kNone});
    return within();
  }
  void end() { open_.pop_back(); }
  bool characters(QStringView text) {
    if (open_.empty()) return true;
    QByteArray& all = tree_->text_;
    const qsizetype before = all.size();
    toUtf8(text, scratch_);
    all.append(scratch_);
    const quint32 length = quint32(all.size() - before);
    if (all.size() >= qsizetype(Tree::kTextBit)) return false;
    const quint32 last = open_.back().last;
    // Runs split only by comments or the like are one run: text() joins them anyway.
    if (last != Tree::kNone && tree_->isText(last))
      tree_->rec(last).a += length;
    else
      link(tree_->add({Tree::kTextBit | quint32(before), length, Tree::kNone}));
    return within();
  }
  std::shared_ptr<const Tree> finish() { return std::shared_ptr<const Tree>(tree_.release()); }

 private:
  struct Open {
    quint32 element;
    quint32 last;  // its last child so far
  };
  static void toUtf8(QStringView s, QByteArray& out) {
    out.resize(s.size());
    char* d = out.data();
    for (const QChar c : s) {
      if (c.unicode() >= 0x80) {
        out = s.toUtf8();
        return;
      }
      *d++ = char(c.unicode());
    }
  }
  void link(quint32 i) {
    if (open_.empty()) return;
    Open& top = open_.back();
    if (top.last == Tree::kNone)
      tree_->rec(top.element).a = i;
    else
      tree_->rec(top.last).next = i;
    top.last = i;
  }
  bool within() const { return qint64(tree_->count_) * qint64(sizeof(Tree::Rec)) + tree_->text_.size() <= budget_; }

  std::unique_ptr<Tree> tree_;
  qint64 budget_;
  std::vector<Open> open_;
  QByteArray scratch_;
};

namespace {

// One streaming pass: well-formedness, the limits, the root's place; with a builder, the tree.
bool scan(QXmlStreamReader& r, const Limits& limits, Span& span, QString* error, TreeBuilder* builder = nullptr) {
  r.setNamespaceProcessing(true);
  int depth = 0;
  qint64 nodes = 0, rootChildren = 0;
  // Where the prolog read so far ends. The reader's offset is exact after a declaration, a
  // comment, a processing instruction or a document type, and may run ahead after other tokens.
  qint64 prolog = 0;
  while (!r.atEnd()) {
    const QXmlStreamReader::TokenType token = r.readNext();
    switch (token) {
      case QXmlStreamReader::StartElement:
        if (++depth > limits.maxDepth) {
          fail(error, QStringLiteral("nested deeper than %1 levels").arg(limits.maxDepth));
          return false;
        }
        if (depth == 1 && span.start < 0) span.start = prolog;
        if (depth == 2 && limits.maxRootChildren >= 0 && ++rootChildren > limits.maxRootChildren) {
          fail(error, QStringLiteral("more than %1 child elements").arg(limits.maxRootChildren));
          return false;
        }
        nodes += 1 + r.attributes().size();
        if (builder && !builder->start(r.name())) {
          fail(error, QStringLiteral("more elements and text than a document of its size can hold"));
          return false;
        }
        break;
      case QXmlStreamReader::EndElement:
        if (depth-- == 1) span.end = r.characterOffset();
        if (builder) builder->end();
        break;
      case QXmlStreamReader::Characters:
        if (!r.isWhitespace()) ++nodes;
        // What a DOM keeps: CDATA sections, and character data that is not only white space.
        if (builder && depth > 0 && !r.isWhitespace() && (r.isCDATA() || !r.text().trimmed().isEmpty()) &&
            !builder->characters(r.text())) {
          fail(error, QStringLiteral("more elements and text than a document of its size can hold"));
          return false;
        }
        break;
      case QXmlStreamReader::EntityReference:
      case QXmlStreamReader::DTD:
        // The stream reader lets a document type through inside the content, where XML allows
        // none; the DOM refuses it, and so does every reader here.
        if (token == QXmlStreamReader::DTD && span.start >= 0) {
          fail(error, QStringLiteral("a document type inside the document at %1:%2").arg(r.lineNumber()).arg(r.columnNumber()));
          return false;
        }
        if (!limits.allowEntities &&
            (token == QXmlStreamReader::EntityReference || !r.entityDeclarations().isEmpty())) {
          fail(error, QStringLiteral("entities of a document type"));
          return false;
        }
        ++nodes;
        break;
      case QXmlStreamReader::Comment:
      case QXmlStreamReader::ProcessingInstruction:
        ++nodes;
        break;
      default:
        break;
    }
    if (limits.maxNodes >= 0 && nodes > limits.maxNodes) {
      fail(error, QStringLiteral("more than %1 nodes").arg(limits.maxNodes));
      return false;
    }
    const bool exact = token == QXmlStreamReader::Comment || token == QXmlStreamReader::ProcessingInstruction ||
                       token == QXmlStreamReader::DTD ||
                       (token == QXmlStreamReader::StartDocument && !r.documentVersion().isEmpty());
    if (span.start < 0 && exact) prolog = r.characterOffset();
  }
  if (r.hasError()) {
    fail(error, QStringLiteral("%1 at %2:%3").arg(r.errorString()).arg(r.lineNumber()).arg(r.columnNumber()));
    return false;
  }
  if (span.start < 0 || span.end <= span.start) {
    fail(error, QStringLiteral("no root element"));
    return false;
  }
  return true;
}

// The root element's bytes in a UTF-8 document: the span's UTF-16 offsets walked over the bytes.
QByteArray utf8Root(const QByteArray& bytes, qsizetype bom, const Span& span) {
  qsizetype at = bom, first = -1;
  qint64 units = 0;
  const qsizetype n = bytes.size();
  while (at < n && units < span.end) {
    if (units >= span.start && first < 0) {
      // White space between the prolog and the root is not the root's.
      if (bytes[at] == '<')
        first = at;
    }
    const uchar c = uchar(bytes[at]);
    const int length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    units += length == 4 ? 2 : 1;
    at += length;
  }
  return first < 0 ? QByteArray() : bytes.mid(first, at - first);
}

QByteArray textRoot(const QString& text, const Span& span) {
  qsizetype first = span.start;
  while (first < span.end && text[first] != u'<') ++first;
  return QStringView(text).mid(first, span.end - first).toUtf8();
}

// The checks and, with a builder, the tree; false when refused.
bool check(const QByteArray& bytes, const Limits& limits, QByteArray* root, QString* error, TreeBuilder* builder) {
  if (bytes.size() > limits.maxBytes) {
    fail(error, QStringLiteral("larger than %1 bytes").arg(limits.maxBytes));
    return false;
  }
  {
    // UTF-8 is read as it stands; another encoding is decoded first, so that the root can be cut
    // from the text and stored in UTF-8.
    const Encoding encoding = sniff(bytes);
    std::optional<QString> text;
    if (!encoding.utf8 && !(text = decode(bytes, encoding, error))) return false;
    if ((text ? mostAttributes(*text) : mostAttributes(bytes)) > limits.maxAttributes) {
      fail(error, QStringLiteral("more than %1 attributes in one element").arg(limits.maxAttributes));
      return false;
    }
    // Bytes are read through a device, which the reader decodes a block at a time: handed the
    // whole array it would first decode all of it, twice the document's size.
    QBuffer device;
    QXmlStreamReader reader;
    if (text) {
      reader.addData(*text);
    } else {
      device.setData(bytes);
      device.open(QIODevice::ReadOnly);
      reader.setDevice(&device);
    }
    Span span;
    if (!scan(reader, limits, span, error, builder)) return false;
    if (root) *root = text ? textRoot(*text, span) : utf8Root(bytes, encoding.bom, span);
    if (root && root->isEmpty()) {
      fail(error, QStringLiteral("no root element"));
      return false;
    }
  }
  return true;
}

bool build(const QByteArray& bytes, const Limits& limits, QDomDocument& doc, QByteArray* root, QString* error) {
  doc = QDomDocument();
  if (!check(bytes, limits, root, error, nullptr)) return false;
  QString msg;
  int line = 0, col = 0;
  if (!doc.setContent(bytes, true, &msg, &line, &col) || doc.documentElement().isNull()) {
    fail(error, QStringLiteral("%1 at %2:%3").arg(msg).arg(line).arg(col));
    doc = QDomDocument();
    if (root) root->clear();
    return false;
  }
  return true;
}

}  // namespace

bool parse(const QByteArray& bytes, QDomDocument& doc, QString* error, const Limits& limits) {
  return build(bytes, limits, doc, nullptr, error);
}

Parsed parseRooted(const QByteArray& bytes, const Limits& limits) {
  Parsed p;
  build(bytes, limits, p.doc, &p.root, &p.error);
  return p;
}

void parseAsync(QByteArray bytes, const Limits& limits, const Lifetime* owner, std::function<void(Parsed)> done) {
  offLoop<Parsed>([bytes = std::move(bytes), limits] { return parseRooted(bytes, limits); }, owner, std::move(done));
}

TreeParsed parseTree(const QByteArray& bytes, const Limits& limits) {
  TreeParsed p;
  TreeBuilder builder(bytes.size());
  if (check(bytes, limits, &p.root, &p.error, &builder))
    p.tree = builder.finish();
  else
    p.root.clear();
  return p;
}

void parseTreeAsync(QByteArray bytes, const Limits& limits, const Lifetime* owner, std::function<void(TreeParsed)> done) {
  offLoop<TreeParsed>([bytes = std::move(bytes), limits] { return parseTree(bytes, limits); }, owner, std::move(done));
}

QString localName(const QDomElement& e) {
  const QString ln = e.localName();
  if (!ln.isEmpty()) return ln;
  const QString tag = e.tagName();
  const int colon = tag.indexOf(':');
  return colon >= 0 ? tag.mid(colon + 1) : tag;
}

QList<QDomElement> children(const QDomElement& parent, const QString& name) {
  QList<QDomElement> out;
  for (QDomElement c = parent.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
    if (localName(c) == name) out.append(c);
  return out;
}

QDomElement firstChild(const QDomElement& parent, const QString& name) {
  for (QDomElement c = parent.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
    if (localName(c) == name) return c;
  return {};
}

static void collect(const QDomElement& parent, const QString& name, QList<QDomElement>& out) {
  for (QDomElement c = parent.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
    if (localName(c) == name) out.append(c);
    collect(c, name, out);
  }
}

QList<QDomElement> descendants(const QDomElement& parent, const QString& name) {
  QList<QDomElement> out;
  collect(parent, name, out);
  return out;
}

QString serialize(const QDomElement& e) {
  QString s;
  QTextStream ts(&s);
  e.save(ts, -1);
  return s.trimmed();
}

QString escape(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    switch (c.unicode()) {
      case '&': out += QLatin1String("&amp;"); break;
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case '"': out += QLatin1String("&quot;"); break;
      case '\'': out += QLatin1String("&apos;"); break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace core::xml
