/*
 * Shows the panel and takes it from login to post. The Graph client's ready callback reveals the
 * login picture and, if the run already has a session, hands its token to onSession(); a completed
 * login ends there too. onSession() stores the token, moves step to 1 and posts at once, after
 * which each click posts again.
 */
#include "facebook/facebookShare.h"

#include <QPainter>

#include "device/Services.h"
#include "globalvars/GlobalVars.h"
#include "vesto/Image.h"
#include "vesto/Quad.h"
#include "vesto/Texture.h"
#include "vesto/TouchEvent.h"

facebookShare::facebookShare(QImage picture, QString message) : picture_(std::move(picture)), message_(std::move(message)) {
  addChild(std::make_shared<vesto::Quad>(WIDTH, HEIGHT, 0xFFFFFF));
  const auto texture = vesto::Texture::fromImage(buttonCls());
  // Each picture's place is its box's x plus its own: 0, 100 + 100 = 200 and 200 + 200 = 400, so
  // the 180 wide buttons do not overlap.
  auto holder = [this](double x, std::shared_ptr<vesto::Image>& picture, double inner) {
    auto box = std::make_shared<vesto::DisplayObjectContainer>();
    box->setX(x);
    picture->setX(inner);
    picture->setVisible(false);
    box->addChild(picture);
    addChild(box);
  };
  loginPicture = std::make_shared<vesto::Image>(texture);
  logoutPicture = std::make_shared<vesto::Image>(texture);
  postPicture = std::make_shared<vesto::Image>(texture);
  holder(0, loginPicture, 0);
  holder(100, logoutPicture, 100);
  holder(200, postPicture, 200);
  addEventListener(vesto::TouchEvent::TOUCH, this, "click", [this](core::Event& e) {
    // Only the end of a touch counts, so one press gives one click.
    if (static_cast<vesto::TouchEvent&>(e).getTouch(nullptr, vesto::TouchPhase::Ended)) click();
  });
  graph.init(GlobalVars::APP_ID, [this] {
    loginPicture->setVisible(true);
    if (!GraphClient::sessionToken.isEmpty()) onSession(GraphClient::sessionToken);
  });
}

facebookShare::~facebookShare() = default;

QImage facebookShare::buttonCls() {
  QImage img(180, 70, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels; without the fill, the corners outside the rounded plate
  // would show them.
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x3A, 0x58, 0x9E));
  p.drawRoundedRect(QRectF(0, 0, 180, 70), 14, 14);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(22, 17, 36, 36), 6, 6);
  p.fillRect(QRectF(72, 31, 86, 8), Qt::white);
  return img;
}

void facebookShare::click() {
  if (step == 0)
    login();
  else
    post();
}

void facebookShare::login() {
  if (!accessToken.isEmpty()) return;
  graph.login(QRectF(0, 100, WIDTH, HEIGHT), {QStringLiteral("publish_stream")}, [this](const QString& token) {
    if (!token.isEmpty()) onSession(token);
  });
}

void facebookShare::onSession(const QString& token) {
  // The token must be stored before post(), which reads it from the field.
  accessToken = token;
  loginPicture->setVisible(false);
  postPicture->setVisible(true);
  step = 1;
  post();
}

void facebookShare::post() {
  const QByteArray jpeg = device::Services::codecs().encodeJpeg(picture_, 0.9);
  // Counted before the outcome is known, so a post that fails counts too.
  ++posts_;
  graph.postPhoto(CAPTION, jpeg, accessToken, [](bool) {});
}
