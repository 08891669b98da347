#include "HttpBits.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QTcpSocket>
#include <QUrlQuery>
#include <algorithm>

namespace standin::http {

namespace {
// The first piece with the key wins, and an absent key gives an empty result. Only the header's
// side is lowered, so key has to be passed in lower case.
QByteArray headerParam(const QByteArray& header, const QByteArray& key) {
  // key="value" or key=value within a header value, case-insensitive key.
  const QList<QByteArray> pieces = header.split(';');
  for (QByteArray p : pieces) {
    p = p.trimmed();
    const int eq = p.indexOf('=');
    // The leading piece, such as "form-data", has no '=' and is passed over here.
    if (eq < 0) continue;
    if (p.left(eq).trimmed().toLower() != key) continue;
    QByteArray v = p.mid(eq + 1).trimmed();
    // The size check keeps a single quote character from counting as both the opening and the
    // closing one.
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')) v = v.mid(1, v.size() - 2);
    return v;
  }
  return {};
}
}  // namespace

bool parseMultipart(const QByteArray& contentType, const QByteArray& body, std::vector<FormPart>& parts) {
  parts.clear();
  if (!contentType.toLower().trimmed().startsWith("multipart/form-data")) return false;
  const QByteArray boundary = headerParam(contentType, "boundary");
  if (boundary.isEmpty()) return false;
  const QByteArray delimiter = "--" + boundary;
  qsizetype at = body.indexOf(delimiter);
  if (at < 0) return false;
  constexpr int kMaxParts = 64;
  // At the top of each round, at stands on the first dash of a delimiter. What follows decides:
  // two dashes end the body, a line break starts a part, and anything else is malformed. The bound
  // stops the reading with false once 64 parts are stored.
  while (static_cast<int>(parts.size()) < kMaxParts) {
    at += delimiter.size();
    if (body.mid(at, 2) == "--") return true;  // the closing delimiter
    if (body.mid(at, 2) != "\r\n") return false;
    at += 2;
    const qsizetype headEnd = body.indexOf("\r\n\r\n", at);
    if (headEnd < 0) return false;
    FormPart part;
    for (const QByteArray& line : body.mid(at, headEnd - at).split('\n')) {
      // Splitting at the line feed leaves a carriage return at the end of the line, which the trim
      // removes.
      const QByteArray l = line.trimmed();
      const int colon = l.indexOf(':');
      if (colon < 0) continue;
      const QByteArray name = l.left(colon).trimmed().toLower();
      const QByteArray value = l.mid(colon + 1).trimmed();
      if (name == "content-disposition") {
        part.name = headerParam(value, "name");
        part.fileName = headerParam(value, "filename");
      } else if (name == "content-type") {
        part.contentType = value;
      }
    }
    // The line break before a delimiter belongs to the delimiter, not to the content, so it is
    // searched for along with it. The search starts right behind the blank line, so an empty part
    // is found with length 0.
    const qsizetype next = body.indexOf("\r\n" + delimiter, headEnd + 4);
    if (next < 0) return false;
    part.bytes = body.mid(headEnd + 4, next - headEnd - 4);
    parts.push_back(part);
    // Skips that line break, so at again stands on the delimiter itself.
    at = next + 2;
  }
  return false;
}

QMap<QString, QString> parseOAuthHeader(const QByteArray& header) {
  QMap<QString, QString> out;
  const QByteArray h = header.trimmed();
  if (!h.startsWith("OAuth ")) return out;
  // Splitting and unquoting come before decoding, so an encoded comma (%2C) or quote inside a
  // value cannot be taken for syntax.
  for (const QByteArray& piece : h.mid(6).split(',')) {
    const QByteArray p = piece.trimmed();
    const int eq = p.indexOf('=');
    if (eq <= 0) continue;
    QByteArray v = p.mid(eq + 1).trimmed();
    // A value without quotes voids the whole header, while a piece without a name or '=' is merely
    // skipped.
    if (v.size() < 2 || !v.startsWith('"') || !v.endsWith('"')) return {};
    v = v.mid(1, v.size() - 2);
    out.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(p.left(eq))),
               QString::fromUtf8(QByteArray::fromPercentEncoding(v)));
  }
  return out;
}

// Works on the UTF-8 bytes, so one character can give several escapes: a space becomes %20, "é"
// becomes %C3%A9. The hex digits must be upper case, because the signature covers this exact text.
QByteArray oauthEncode(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  QByteArray out;
  for (const char c : utf8) {
    // char may be signed; without the cast, bytes from 0x80 up could give a negative index into
    // the hex digits.
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '.' ||
        u == '_' || u == '~') {
      out += c;
    } else {
      static const char* hex = "0123456789ABCDEF";
      out += '%';
      out += hex[u >> 4];
      out += hex[u & 15];
    }
  }
  return out;
}

bool signatureValid(const QByteArray& method, const QUrl& url, const QMap<QString, QString>& oauth,
                    const QString& consumerSecret, const QString& tokenSecret) {
  const QString sent = oauth.value(QStringLiteral("oauth_signature"));
  if (sent.isEmpty() || oauth.value(QStringLiteral("oauth_signature_method")) != QLatin1String("HMAC-SHA1"))
    return false;
  std::vector<std::pair<QByteArray, QByteArray>> params;
  for (auto it = oauth.begin(); it != oauth.end(); ++it)
    if (it.key() != QLatin1String("oauth_signature")) params.emplace_back(oauthEncode(it.key()), oauthEncode(it.value()));
  const QUrlQuery query(url);
  for (const auto& [k, v] : query.queryItems(QUrl::FullyDecoded)) {
    if (oauth.contains(k)) continue;  // OAuth parameters sent in the query are in oauth already
    params.emplace_back(oauthEncode(k), oauthEncode(v));
  }
  // Sorting has to follow the encoding, since the order is defined on the encoded text. Pairs
  // compare by name first and then by value, which settles repeated names.
  std::sort(params.begin(), params.end());
  QByteArray joined;
  for (const auto& [k, v] : params) {
    if (!joined.isEmpty()) joined += '&';
    joined += k + '=' + v;
  }
  QUrl base = url;
  base.setQuery(QString());
  base.setFragment(QString());
  const QString baseText = base.toString(QUrl::FullyEncoded | QUrl::RemoveQuery);
  // The joined parameters are encoded a second time: the value "a b" is a%20b in the list and
  // a%2520b here, and the '=' and '&' between parameters become %3D and %26.
  const QByteArray baseString =
      method.toUpper() + '&' + oauthEncode(baseText) + '&' + oauthEncode(QString::fromLatin1(joined));
  // The '&' stays even when the token secret is empty, as it is before a token has been issued.
  const QByteArray key = oauthEncode(consumerSecret) + '&' + oauthEncode(tokenSecret);
  const QByteArray expected = QMessageAuthenticationCode::hash(baseString, key, QCryptographicHash::Sha1).toBase64();
  return expected == sent.toLatin1();
}

}  // namespace standin::http
