#include "Share/ShareWithAne.h"

#include <stdexcept>

#include "device/Services.h"
#include "globalvars/ServiceSettings.h"

ShareWithAne& ShareWithAne::getInstance() {
  if (!instance_) {
    creating_ = true;
    instance_ = std::make_shared<ShareWithAne>();
    creating_ = false;
    instance_->init();
  }
  return *instance_;
}

void ShareWithAne::resetInstance() { instance_.reset(); }

ShareWithAne::ShareWithAne() {
  if (!creating_) throw std::logic_error("Singleton error");
}

ShareWithAne::~ShareWithAne() {
  if (kit_) kit_->removeEventListenersOf(this);
}

void ShareWithAne::init() {
  kit_ = device::Services::obtain<device::SocialKit>({});
  if (!kit_ || !kit_->isSupported()) return;
  supported_ = true;
  if (kit_->isFacebookSupported()) {
    kit_->initFacebook(ServiceSettings::FACEBOOK_APP_ID);
    facebook_ = true;
  }
  for (const std::string& type :
       {device::SocialKit::FACEBOOK_DIALOG_CANCELLED, device::SocialKit::FACEBOOK_DIALOG_FAILED,
        device::SocialKit::FACEBOOK_DIALOG_FINISHED, device::SocialKit::FACEBOOK_LOGGED_IN,
        device::SocialKit::FACEBOOK_LOGGED_OUT, device::SocialKit::FACEBOOK_LOGIN_CANCELLED,
        device::SocialKit::FACEBOOK_LOGIN_FAILED})
    kit_->addEventListener(type, this, "log" + type, [this](core::Event& e) { log(e.type()); });
}

// The kit's notices are not recorded anywhere.
void ShareWithAne::log(const std::string&) {}

void ShareWithAne::loginFacebook() {
  if (!facebookReady() || kit_->isFacebookUserLoggedIn()) return;
  kit_->facebookLogin({QStringLiteral("user_likes"), QStringLiteral("user_photos")});
}

void ShareWithAne::logoutFacebook() {
  if (!facebookReady()) return;
  kit_->facebookLogout();
}

void ShareWithAne::postFeedFacebook(const QByteArray& bytes) {
  if (!facebookReady()) return;
  if (!kit_->isFacebookUserLoggedIn()) loginFacebook();
  device::SocialKit::FeedPost post;
  post.name = FEED_NAME;
  post.caption = FEED_CAPTION;
  post.message = FEED_MESSAGE;
  post.description = FEED_DESCRIPTION;
  post.link = FEED_LINK;
  post.picture = bytes;
  kit_->facebookFeedDialog(post);
}
