/*
 * Builds a complete HTTP/1.1 reply in one buffer and hands it to the socket in a single write,
 * leaving the connection open for the next request.
 */
#include "HttpReply.h"

#include <QTcpSocket>

namespace standin::http {

namespace {
QByteArray reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}
}  // namespace

QByteArray statusLine(int status) { return "HTTP/1.1 " + QByteArray::number(status) + " " + reason(status) + "\r\n"; }

void writeWhole(QTcpSocket* socket, int status, const QByteArray& type, const QByteArray& body,
                const QByteArray& extraHeaders) {
  QByteArray out = statusLine(status);
  // On a connection that stays open, the client finds the end of the body by Content-Length, which
  // counts bytes. extraHeaders goes in unchanged, so each header in it must bring its own \r\n.
  out += "Content-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extraHeaders +
         "Connection: keep-alive\r\n\r\n";
  out += body;
  socket->write(out);
}

}  // namespace standin::http
