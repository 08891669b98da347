#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "device/Outbox.h"

namespace device {

// The phone's mail composer with attachments. Its outcome comes as a notice on the composer,
// on a later turn of the loop:
// - ATTACHMENT_FAILED: an attachment could not be read (the composer does not open);
// - COMPOSE_FAILED: the composer could not be shown or the mail could not be handed over;
// - COMPOSE_RESULT_UNKNOWN: the composer closed without telling how;
// - COMPOSE_FINISHED: the person sent, saved or cancelled the mail.
class MailComposer : public core::EventDispatcher {
 public:
  static inline const std::string ATTACHMENT_FAILED = "mailAttachmentFailed";
  static inline const std::string COMPOSE_FAILED = "mailComposeFailed";
  static inline const std::string COMPOSE_RESULT_UNKNOWN = "mailComposeResultUnknown";
  static inline const std::string COMPOSE_FINISHED = "mailComposeFinished";

  // One file attached by its path on the phone, with its type.
  struct Attachment {
    QString path;
    QString mimeType;
  };
  struct Mail {
    QString subject;
    QString body;
    bool bodyIsHtml = false;
    QStringList to, cc, bcc;
    std::vector<Attachment> attachments;
  };

  // True when a mail account is set up and the composer can be shown.
  virtual bool isMailSupported() const = 0;
  virtual void compose(const Mail& mail) = 0;
};

// The host's composer: each mail leaves mail-NNNN.txt (recipients, subject, body) and a copy of
// each attachment (mail-NNNN-<k>-<file name>) in the outbox, shows a notice and finishes.
class OutboxMailComposer : public MailComposer {
 public:
  explicit OutboxMailComposer(Outbox outbox);
  bool isMailSupported() const override { return true; }
  void compose(const Mail& mail) override;

 private:
  Outbox outbox_;
};

}  // namespace device
