#pragma once

#include <QByteArray>

class QTcpSocket;

// Replies the stand-ins write by hand on the socket, so that failures can be shaped byte by byte.
namespace standin::http {

// "HTTP/1.1 <status> <reason>\r\n".
QByteArray statusLine(int status);

// A whole reply with its length, on a connection that stays open.
void writeWhole(QTcpSocket* socket, int status, const QByteArray& type, const QByteArray& body,
                const QByteArray& extraHeaders = {});

}  // namespace standin::http
