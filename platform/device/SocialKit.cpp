#include "device/SocialKit.h"

#include <QBuffer>

#include "core/Files.h"
#include "core/Loop.h"

namespace device {

QImage fitPicture(const QImage& picture, int width, int height) {
  if (picture.isNull()) return picture;
  const int w = width > 0 ? width : picture.width();
  const int h = height > 0 ? height : picture.height();
  if (picture.width() <= w && picture.height() <= h) return picture;
  return picture.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

OutboxSocialKit::OutboxSocialKit(Outbox outbox) : outbox_(std::move(outbox)) {}

void OutboxSocialKit::init(const QString& facebookAppId) { appId_ = facebookAppId; }

void OutboxSocialKit::shareWithPicture(const QString& subject, const QString& message, bool messageIsHtml,
                                       const QImage& picture, int width, int height) {
  const QString base = outbox_.nextFreePath(QStringLiteral("share"), QStringLiteral(".txt")).chopped(4);
  QString text;
  text += QStringLiteral("subject: ") + subject + QLatin1Char('\n');
  text += QStringLiteral("format: ") + (messageIsHtml ? QStringLiteral("html") : QStringLiteral("text")) +
          QLatin1Char('\n');
  text += QStringLiteral("size: %1x%2\n").arg(width).arg(height);
  text += QLatin1Char('\n') + message + QLatin1Char('\n');
  bool ok = core::files::writeAtomic(base + QStringLiteral(".txt"), text.toUtf8());
  const QImage fitted = fitPicture(picture, width, height);
  if (!fitted.isNull()) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ok = fitted.save(&buffer, "PNG") && core::files::writeAtomic(base + QStringLiteral(".png"), png) && ok;
  }
  if (ok)
    outbox_.notice(QStringLiteral("Shared \"%1\" (%2)").arg(subject, base.section(QLatin1Char('/'), -1)));
  else
    outbox_.notice(QStringLiteral("The share sheet could not write to %1").arg(outbox_.folder()));
}

void OutboxSocialKit::facebookLogin(const QStringList&) {
  loggedIn_ = true;
  outbox_.notice(QStringLiteral("Facebook: signed in (simulated)"));
  core::Loop::post([this] { dispatchEventWith(FACEBOOK_LOGGED_IN); }, this);
}

void OutboxSocialKit::facebookLogout() {
  loggedIn_ = false;
  core::Loop::post([this] { dispatchEventWith(FACEBOOK_LOGGED_OUT); }, this);
}

void OutboxSocialKit::facebookFeedDialog(const FeedPost& post) {
  const QString base = outbox_.nextFreePath(QStringLiteral("facebook"), QStringLiteral(".txt")).chopped(4);
  QString text;
  text += QStringLiteral("name: ") + post.name + QLatin1Char('\n');
  text += QStringLiteral("caption: ") + post.caption + QLatin1Char('\n');
  text += QStringLiteral("description: ") + post.description + QLatin1Char('\n');
  text += QStringLiteral("link: ") + post.link + QLatin1Char('\n');
  text += QStringLiteral("picture address: ") + post.pictureUrl + QLatin1Char('\n');
  text += QLatin1Char('\n') + post.message + QLatin1Char('\n');
  bool ok = core::files::writeAtomic(base + QStringLiteral(".txt"), text.toUtf8());
  if (!post.picture.isEmpty()) ok = core::files::writeAtomic(base + QStringLiteral(".jpg"), post.picture) && ok;
  outbox_.notice(ok ? QStringLiteral("Facebook feed post (%1)").arg(base.section(QLatin1Char('/'), -1))
                    : QStringLiteral("The Facebook dialog could not write to %1").arg(outbox_.folder()));
  core::Loop::post([this, ok] { dispatchEventWith(ok ? FACEBOOK_DIALOG_FINISHED : FACEBOOK_DIALOG_FAILED); }, this);
}

}  // namespace device
