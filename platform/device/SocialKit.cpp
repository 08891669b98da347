/*
 * Acts out the phone's sharing sheets and Facebook and Twitter dialogs by writing what each is
 * handed to numbered files in the outbox. The methods that share something build a text, pass it
 * to leave() with any picture, and most then turn its result into an event through answer().
 * leave() tells the person at once, whereas answer() posts the event to a later turn of the loop.
 * Login state is held in memory and decides whether Graph requests and photo posts succeed.
 */
#include "device/SocialKit.h"

#include <QBuffer>

#include "core/Files.h"
#include "core/Loop.h"

namespace device {

// A width or height of 0 or less sets no limit of its own on that side, and a picture is never
// enlarged. For 800x600 with width 400 and height 0 the bounds become 400x600, and keeping the
// proportions gives 400x300.
QImage fitPicture(const QImage& picture, int width, int height) {
  if (picture.isNull()) return picture;
  const int w = width > 0 ? width : picture.width();
  const int h = height > 0 ? height : picture.height();
  if (picture.width() <= w && picture.height() <= h) return picture;
  return picture.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

namespace {
QString line(const QString& name, const QString& value) {
  return name + QStringLiteral(": ") + value + QLatin1Char('\n');
}
}  // namespace

OutboxSocialKit::OutboxSocialKit(Outbox outbox) : outbox_(std::move(outbox)) {}

void OutboxSocialKit::init(const QString& facebookAppId) { appId_ = facebookAppId; }

// Writes the text and, when given, the picture as .png and the bytes of jpeg as .jpg, all under
// one base name such as share-0001. Returns true when every write asked for succeeded. what opens
// the success notice, sheet the failure notice.
bool OutboxSocialKit::leave(const QString& kind, const QString& sheet, const QString& what, const QString& text,
                            const QImage& picture, const QByteArray& jpeg) {
  // The number is chosen by the .txt name alone, which is why a text file is written even for a
  // call that is mainly about a picture.
  const QString base = outbox_.nextFreePath(kind, QStringLiteral(".txt")).chopped(4);
  bool ok = core::files::writeAtomic(base + QStringLiteral(".txt"), text.toUtf8());
  if (!picture.isNull()) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // ok stands last so that the picture is still written after a failed text, while the earlier
    // failure is kept in the result. The .jpg line below works the same way.
    ok = picture.save(&buffer, "PNG") && core::files::writeAtomic(base + QStringLiteral(".png"), png) && ok;
  }
  if (!jpeg.isEmpty()) ok = core::files::writeAtomic(base + QStringLiteral(".jpg"), jpeg) && ok;
  outbox_.notice(ok ? QStringLiteral("%1 (%2)").arg(what, base.section(QLatin1Char('/'), -1))
                    : QStringLiteral("%1 could not write to %2").arg(sheet, outbox_.folder()));
  return ok;
}

// type is captured by value because the event is dispatched after the caller has returned.
void OutboxSocialKit::answer(const std::string& type) {
  core::Loop::post([this, type] { dispatchEventWith(type); }, this);
}

void OutboxSocialKit::shareWithPicture(const QString& subject, const QString& message, bool messageIsHtml,
                                       const QImage& picture, int width, int height) {
  QString text = line(QStringLiteral("subject"), subject);
  text += line(QStringLiteral("format"), messageIsHtml ? QStringLiteral("html") : QStringLiteral("text"));
  // Records the size asked for, not the size after fitting: with 400 and 0 this line reads 400x0.
  text += QStringLiteral("size: %1x%2\n").arg(width).arg(height);
  text += QLatin1Char('\n') + message + QLatin1Char('\n');
  // The result is dropped: this call dispatches no event, and the person learns the outcome from
  // the notice alone.
  leave(QStringLiteral("share"), QStringLiteral("The share sheet"), QStringLiteral("Shared \"%1\"").arg(subject), text,
        fitPicture(picture, width, height));
}

void OutboxSocialKit::shareGenericMessage(const QString& subject, const QString& message, const QImage& picture) {
  const QString text = line(QStringLiteral("subject"), subject) + QLatin1Char('\n') + message + QLatin1Char('\n');
  // The sheet has no failure notice: a failed write is only told.
  if (leave(QStringLiteral("share"), QStringLiteral("The share sheet"), QStringLiteral("Shared \"%1\"").arg(subject),
            text, picture))
    answer(SHARE_GENERIC_MESSAGE_SHARED);
}

void OutboxSocialKit::sendMail(const Mail& mail) {
  QString text = line(QStringLiteral("to"), mail.to.join(QStringLiteral(", ")));
  text += line(QStringLiteral("subject"), mail.subject);
  text += QLatin1Char('\n') + mail.body + QLatin1Char('\n');
  // Uses the same mail prefix as OutboxMailComposer. With both on one folder their files run in a
  // single series, because the next number is found by looking at the files there.
  const bool ok = leave(QStringLiteral("mail"), QStringLiteral("The mail composer"),
                        QStringLiteral("Mail \"%1\"").arg(mail.subject), text, mail.picture);
  answer(ok ? MAIL_SENT : MAIL_FAILED);
}

// The requested permissions are ignored and the login succeeds without asking. The state is set
// before the event is posted, so a listener already finds the token and an expiry 60 days ahead,
// in UTC.
void OutboxSocialKit::facebookLogin(const QStringList&) {
  loggedIn_ = true;
  token_ = QStringLiteral("simulated-access-token");
  expiry_ = QDateTime::currentDateTimeUtc().addDays(60);
  outbox_.notice(QStringLiteral("Facebook: signed in (simulated)"));
  answer(FACEBOOK_LOGGED_IN);
}

// Clears the token and expiry together with the flag, so later requests fail until the next login.
void OutboxSocialKit::facebookLogout() {
  loggedIn_ = false;
  token_.clear();
  expiry_ = {};
  answer(FACEBOOK_LOGGED_OUT);
}

void OutboxSocialKit::facebookFeedDialog(const FeedPost& post) {
  QString text = line(QStringLiteral("name"), post.name);
  text += line(QStringLiteral("caption"), post.caption);
  text += line(QStringLiteral("description"), post.description);
  text += line(QStringLiteral("link"), post.link);
  text += line(QStringLiteral("picture address"), post.pictureUrl);
  text += QLatin1Char('\n') + post.message + QLatin1Char('\n');
  // post.picture holds bytes that are already encoded, so it goes in as the jpeg argument and is
  // written unchanged; the empty image before it means no .png.
  const bool ok = leave(QStringLiteral("facebook"), QStringLiteral("The Facebook dialog"),
                        QStringLiteral("Facebook feed post"), text, {}, post.picture);
  answer(ok ? FACEBOOK_DIALOG_FINISHED : FACEBOOK_DIALOG_FAILED);
}

void OutboxSocialKit::facebookRequestDialog(const QString& message, const QString& title) {
  const QString text = line(QStringLiteral("title"), title) + QLatin1Char('\n') + message + QLatin1Char('\n');
  const bool ok = leave(QStringLiteral("invite"), QStringLiteral("The Facebook dialog"),
                        QStringLiteral("Facebook invitation"), text, {});
  answer(ok ? FACEBOOK_DIALOG_FINISHED : FACEBOOK_DIALOG_FAILED);
}

// A plain GET on me/friends, so it shares the login check and the events of
// facebookGraphRequest(). The fields id and name end up as the line "fields: id,name".
void OutboxSocialKit::facebookFriends(const QStringList& fields) {
  facebookGraphRequest({QStringLiteral("me/friends"),
                        QStringLiteral("GET"),
                        {{QStringLiteral("fields"), fields.join(QLatin1Char(','))}},
                        {}});
}

void OutboxSocialKit::facebookMe() { facebookGraphRequest({QStringLiteral("me"), QStringLiteral("GET"), {}, {}}); }

// The request is written to the outbox even when nobody is signed in; the login only decides the
// answer. A signed-out request therefore shows a success notice from leave() and still ends in
// FACEBOOK_REQUEST_FAILED.
void OutboxSocialKit::facebookGraphRequest(const GraphRequest& request) {
  QString text = line(QStringLiteral("request"), request.method + QLatin1Char(' ') + request.path);
  text += line(QStringLiteral("permissions"), request.permissions.join(QLatin1Char(',')));
  for (const auto& [name, value] : request.params) text += line(name, value);
  const bool ok = leave(QStringLiteral("graph"), QStringLiteral("The Graph request"),
                        QStringLiteral("Facebook %1 %2").arg(request.method, request.path), text, {});
  // loggedIn_ is read now, not when the event runs, so a logout right after this call does not
  // change the answer.
  answer(ok && loggedIn_ ? FACEBOOK_REQUEST_RESPONSE : FACEBOOK_REQUEST_FAILED);
}

void OutboxSocialKit::facebookPostPhoto(const QImage& picture, const QString& caption) {
  const bool ok = leave(QStringLiteral("photo-post"), QStringLiteral("The Facebook photo post"),
                        QStringLiteral("Facebook photo post"), line(QStringLiteral("caption"), caption), picture);
  // Same rule as for Graph requests: the post is written in either case, but succeeds only with a
  // login.
  answer(ok && loggedIn_ ? FACEBOOK_REQUEST_RESPONSE : FACEBOOK_REQUEST_FAILED);
}

void OutboxSocialKit::facebookComposer(const QString& message, const QImage& picture, const QString& link) {
  const QString text = line(QStringLiteral("link"), link) + QLatin1Char('\n') + message + QLatin1Char('\n');
  // The composer has no failure notice: one that cannot hand its post on closes unposted.
  const bool ok = leave(QStringLiteral("composer"), QStringLiteral("The Facebook composer"),
                        QStringLiteral("Facebook composer post"), text, picture);
  answer(ok ? SHARE_COMPOSER_FINISHED : SHARE_COMPOSER_CANCELLED);
}

// Needs no login: the outcome depends on the file writes alone.
void OutboxSocialKit::tweet(const QString& text, const QImage& picture) {
  const bool ok = leave(QStringLiteral("tweet"), QStringLiteral("The tweet sheet"), QStringLiteral("Tweet"),
                        text + QLatin1Char('\n'), picture);
  answer(ok ? TWITTER_DIALOG_FINISHED : TWITTER_DIALOG_FAILED);
}

}  // namespace device
