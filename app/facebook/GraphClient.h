#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "Share/ShareRequests.h"
#include "core/Lifetime.h"

namespace device {
class WebView;
}

// A client of the Graph API at the Graph address setting (https, or plain http to loopback
// only). Its session (the access token of the last login) lasts for the run and is shared by
// every client. Answers come on later turns of the loop, and not after the client's end.
class GraphClient : public core::Lifetime {
 public:
  GraphClient() = default;
  ~GraphClient() override;

  // The session of the run: the access token of the last completed login (empty: none).
  static inline QString sessionToken;

  // Sets the client up for an application id; ready comes on a later turn.
  void init(const QString& appId, std::function<void()> ready);
  // Logs in through a web view at viewport: the Graph login page with these permissions; done
  // gets the access token (empty when the login did not complete). The token becomes the
  // session.
  void login(const QRectF& viewport, const QStringList& permissions, std::function<void(const QString& token)> done);
  // The Graph's "photos" request by POST: message, fileName "FILE_NAME", the picture and the
  // token as multipart fields; done tells whether the post was taken (a 2xx status).
  void postPhoto(const QString& message, const QByteArray& jpeg, const QString& token, std::function<void(bool)> done);
  // GET /me with the token: the user's id and name (both empty when the request failed or the
  // reply is not a user, see readMe).
  void me(const QString& token, std::function<void(const QString& id, const QString& name)> done);
  // The user of a /me reply: the text values of "id" and "name". The id goes into request paths,
  // so only one of digits (what the service sends) makes a user; anything else gives none.
  struct User {
    QString id;
    QString name;
  };
  static std::optional<User> readMe(const QByteArray& body);
  // What an address of the login's web view says: nothing when it is not the redirect address;
  // there, the access_token of its fragment (empty when it has none).
  static std::optional<QString> readLoginRedirect(const QUrl& location, const QString& redirect);
  // The address of the user's picture.
  QString pictureUrl(const QString& userId) const;
  // The web view of a login under way (nullptr otherwise).
  const std::shared_ptr<device::WebView>& webView() const { return webView_; }
  // Ends a login under way and every request; nothing answers afterwards.
  void cancel();

  // The base address (no trailing slash), or empty when the setting is not a safe address.
  static QString base();

 private:
  void closeView();
  QString appId_;
  ShareRequests requests_;
  std::shared_ptr<device::WebView> webView_;
};
