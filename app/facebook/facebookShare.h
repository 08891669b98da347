#pragma once

#include <QImage>
#include <QString>
#include <memory>

#include "facebook/GraphClient.h"
#include "vesto/DisplayObjectContainer.h"

namespace vesto {
class Image;
class Quad;
}  // namespace vesto

// A self-contained Facebook photo post on the native layer: a white panel of the design size
// with a login and a post picture. Once the Graph client is set up the login picture shows;
// with a session already there, the post goes out at once. A click anywhere logs in (in a web
// view below the top 100 px) or, once logged in, posts the picture with the caption
// "My Caption". The post's outcome is not shown.
class facebookShare : public vesto::DisplayObjectContainer {
 public:
  static inline const QString CAPTION = QStringLiteral("My Caption");
  static constexpr double WIDTH = 640;
  static constexpr double HEIGHT = 1136;

  facebookShare(QImage picture, QString message);
  ~facebookShare() override;

  // The button picture; the login, logout and post pictures are made from it.
  static QImage buttonCls();

  // 0 before a session exists, 1 once one does.
  int step = 0;
  QString accessToken;
  std::shared_ptr<vesto::Image> loginPicture, logoutPicture, postPicture;
  GraphClient graph;

  // What a click does now: log in, or post.
  void click();
  // Posts published so far (each a request sent).
  int postsSent() const { return posts_; }

 private:
  void onSession(const QString& token);
  void login();
  void post();

  QImage picture_;
  QString message_;
  int posts_ = 0;
};
