/*
 * Turns mails and pictures into files in the outbox folder and reports each outcome twice: at once
 * through the outbox notice, and later as an event posted to the loop. Both methods follow the
 * same path: take a free numbered name, prepare the bytes in memory, write them, tell the person,
 * then post the event.
 */
#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include "core/Files.h"
#include "core/Loop.h"
#include "device/MailComposer.h"
#include "device/PhotoLibrary.h"

namespace device {

namespace {
// 64 << 20 is 67,108,864 bytes (64 MiB). The limit holds for one attachment, not for their sum,
// and a file of exactly this size still passes.
constexpr qint64 kMaxAttachmentBytes = 64 << 20;
}

OutboxMailComposer::OutboxMailComposer(Outbox outbox) : outbox_(std::move(outbox)) {}

void OutboxMailComposer::compose(const Mail& mail) {
  // The free name is looked up with its .txt ending, then the last four characters are cut:
  // mail-0001.txt gives the base mail-0001, which the attachment names extend.
  const QString base = outbox_.nextFreePath(QStringLiteral("mail"), QStringLiteral(".txt")).chopped(4);
  // Every attachment is read before anything is written, as a composer checks them first.
  std::vector<QByteArray> contents;
  for (const auto& a : mail.attachments) {
    QFile f(a.path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxAttachmentBytes) {
      outbox_.notice(QStringLiteral("Mail: the attachment %1 cannot be read").arg(QFileInfo(a.path).fileName()));
      // Posted rather than dispatched here, so compose() has returned before a listener runs.
      // Nothing has been written at this point, so the number stays free for the next mail.
      core::Loop::post([this] { dispatchEventWith(ATTACHMENT_FAILED); }, this);
      return;
    }
    // contents keeps the order of mail.attachments; the write loop below relies on equal indexes
    // to pair bytes with names.
    contents.push_back(f.readAll());
  }
  QString text;
  text += QStringLiteral("to: ") + mail.to.join(QStringLiteral(", ")) + QLatin1Char('\n');
  text += QStringLiteral("cc: ") + mail.cc.join(QStringLiteral(", ")) + QLatin1Char('\n');
  text += QStringLiteral("bcc: ") + mail.bcc.join(QStringLiteral(", ")) + QLatin1Char('\n');
  text += QStringLiteral("subject: ") + mail.subject + QLatin1Char('\n');
  text += QStringLiteral("format: ") + (mail.bodyIsHtml ? QStringLiteral("html") : QStringLiteral("text")) +
          QLatin1Char('\n');
  for (std::size_t k = 0; k < mail.attachments.size(); ++k)
    text += QStringLiteral("attachment: %1 (%2)\n")
                .arg(QFileInfo(mail.attachments[k].path).fileName(), mail.attachments[k].mimeType);
  text += QLatin1Char('\n') + mail.body + QLatin1Char('\n');
  // The text file goes first because its .txt name is what marks the number as used.
  bool ok = core::files::writeAtomic(base + QStringLiteral(".txt"), text.toUtf8());
  // Stops at the first failed write; files already written stay. The position counts from 1 and
  // keeps equal file names apart: two files named a.pdf become mail-0001-1-a.pdf and
  // mail-0001-2-a.pdf.
  for (std::size_t k = 0; k < contents.size() && ok; ++k)
    ok = core::files::writeAtomic(
        QStringLiteral("%1-%2-%3").arg(base).arg(k + 1).arg(QFileInfo(mail.attachments[k].path).fileName()),
        contents[k]);
  outbox_.notice(ok ? QStringLiteral("Mail \"%1\" (%2)").arg(mail.subject, base.section(QLatin1Char('/'), -1))
                    : QStringLiteral("Mail could not be written to %1").arg(outbox_.folder()));
  core::Loop::post([this, ok] { dispatchEventWith(ok ? COMPOSE_FINISHED : COMPOSE_FAILED); }, this);
}

OutboxPhotoLibrary::OutboxPhotoLibrary(Outbox outbox) : outbox_(std::move(outbox)) {}

void OutboxPhotoLibrary::addImage(const QImage& picture) {
  const QString path = outbox_.nextFreePath(QStringLiteral("photo"), QStringLiteral(".png"));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // The chain stops at the first failure, so a null or unencodable picture leaves no file.
  const bool ok = !picture.isNull() && picture.save(&buffer, "PNG") && core::files::writeAtomic(path, png);
  outbox_.notice(ok ? QStringLiteral("Saved to the photo library (%1)").arg(path.section(QLatin1Char('/'), -1))
                    : QStringLiteral("The photo library could not save the picture"));
  core::Loop::post([this, ok] { dispatchEventWith(ok ? COMPLETE : ERROR); }, this);
}

}  // namespace device
