#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <utility>
#include <vector>

#include "HttpReply.h"

class QTcpSocket;

// What the social stand-ins share: replies written by hand (so failures can be shaped), the
// multipart/form-data reader and the OAuth 1.0 signature check.
namespace standin::http {

// One part of a multipart/form-data body as received.
struct FormPart {
  QByteArray name;
  QByteArray fileName;  // empty for a plain field
  QByteArray contentType;
  QByteArray bytes;
};

// Splits a multipart/form-data body by the boundary named in contentType. False when the type
// names no boundary or the body is not well formed (a part without its headers' end, a
// missing closing delimiter); parts then holds what was read so far.
bool parseMultipart(const QByteArray& contentType, const QByteArray& body, std::vector<FormPart>& parts);

// The parameters of an "OAuth k="v", ..." header, decoded; empty when the header is not one.
QMap<QString, QString> parseOAuthHeader(const QByteArray& header);

// Checks an OAuth 1.0 HMAC-SHA1 signature, written here from the protocol's text without the
// client's library: the base string of method, the address without its query, and every
// parameter (the query's and the OAuth ones, the signature left out) encoded, sorted by name
// and value; the key is the encoded consumer secret and token secret joined by '&'.
// oauth holds the OAuth parameters as sent (oauth_signature among them).
bool signatureValid(const QByteArray& method, const QUrl& url, const QMap<QString, QString>& oauth,
                    const QString& consumerSecret, const QString& tokenSecret);

// The RFC 3986 encoding OAuth uses (unreserved characters kept, everything else %XX).
QByteArray oauthEncode(const QString& text);

}  // namespace standin::http
