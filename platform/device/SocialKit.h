#pragma once

#include <QImage>
#include <QString>

#include "device/Outbox.h"

namespace device {

// The social-sharing kit: the phone's generic share sheet, and the set-up of its social
// network parts.
class SocialKit {
 public:
  virtual ~SocialKit() = default;

  // True when the kit works on this platform at all.
  virtual bool isSupported() const = 0;
  // Sets the kit up with the app's Facebook application id.
  virtual void init(const QString& facebookAppId) = 0;
  // True when the generic share sheet can be shown now.
  virtual bool isGenericShareAvailable() const = 0;
  // Hands subject, message and picture to the share sheet. messageIsHtml says how the message
  // is to be read; a picture larger than width x height is scaled down to fit, aspect kept.
  // Returns at once; the sheet reports nothing back.
  virtual void shareWithPicture(const QString& subject, const QString& message, bool messageIsHtml,
                                const QImage& picture, int width, int height) = 0;
};

// The host's share sheet: each share leaves share-NNNN.txt (subject, message) and share-NNNN.png
// in the outbox and shows a notice.
class OutboxSocialKit : public SocialKit {
 public:
  explicit OutboxSocialKit(Outbox outbox);

  bool isSupported() const override { return true; }
  void init(const QString& facebookAppId) override;
  bool isGenericShareAvailable() const override { return true; }
  void shareWithPicture(const QString& subject, const QString& message, bool messageIsHtml, const QImage& picture,
                        int width, int height) override;

  const QString& facebookAppId() const { return appId_; }

 private:
  Outbox outbox_;
  QString appId_;
};

// The picture scaled down to fit width x height, aspect kept; a smaller one unchanged.
// A non-positive width or height leaves that side free.
QImage fitPicture(const QImage& picture, int width, int height);

}  // namespace device
