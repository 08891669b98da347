/*
 * Sorts an address into a web page, a phone call or neither, and logs accepted ones to the outbox
 * instead of opening them. The log line and its notice both use the parsed target, not the raw
 * text.
 */
#include "device/UrlOpener.h"

#include <QUrl>

#include "core/Files.h"

namespace device {

UrlRequest parseUrlRequest(const QString& url) {
  const QString text = url.trimmed();
  // Read by hand: QUrl takes the number of "tel://+49 89 1234" for a malformed host.
  if (text.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) {
    QString number = text.mid(4);
    while (number.startsWith(QLatin1Char('/'))) number.remove(0, 1);
    number = QUrl::fromPercentEncoding(number.toUtf8()).trimmed();
    if (number.isEmpty()) return {};
    return {UrlRequest::Kind::Call, number};
  }
  const QUrl u(text);
  const QString scheme = u.scheme().toLower();
  // An address without a scheme, such as "example.com/page", parses as a bare path and is refused
  // here.
  if (!u.isValid() || u.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return {};
  return {UrlRequest::Kind::Web, u.toString()};
}

OutboxUrlOpener::OutboxUrlOpener(Outbox outbox) : outbox_(std::move(outbox)) {}

bool OutboxUrlOpener::openUrl(const QString& url) {
  const UrlRequest req = parseUrlRequest(url);
  if (req.kind == UrlRequest::Kind::Invalid) {
    outbox_.notice(QStringLiteral("Cannot open \"%1\"").arg(url));
    return false;
  }
  const bool call = req.kind == UrlRequest::Kind::Call;
  core::files::mkdirs(outbox_.folder());
  core::files::FileStream log;
  const QString line = (call ? QStringLiteral("call ") : QStringLiteral("open ")) + req.target + QLatin1Char('\n');
  // The result does not depend on the log: if it cannot be opened, the notice still follows and
  // true is returned.
  if (log.open(outbox_.folder() + QStringLiteral("/urls.txt"), core::files::FileStream::Mode::Append)) {
    log.write(line.toUtf8());
    log.close();
  }
  outbox_.notice(call ? QStringLiteral("Would call %1").arg(req.target)
                      : QStringLiteral("Would open %1").arg(req.target));
  return true;
}

}  // namespace device
