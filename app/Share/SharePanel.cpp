/*
 * Builds the preview in build(), which waits for the stage because the line and the band take
 * their length from its width. Each part is placed from the measured size of those before it, so
 * the order of the steps matters, and kill() later drops both holds on the shared picture's
 * texture.
 */
#include "Share/SharePanel.h"

#include "controls/TextInput.h"
#include "globalvars/GlobalVars.h"
#include "vesto/Image.h"
#include "vesto/Quad.h"
#include "vesto/Shape.h"
#include "vesto/Stage.h"
#include "vesto/TextField.h"

SharePanel::SharePanel(vesto::TexturePtr picture, QString name, vesto::TexturePtr mediaTexture, QString mediaText)
    : picture_(std::move(picture)), name_(std::move(name)), media_(std::move(mediaTexture)), mediaText_(std::move(mediaText)) {
  addEventListener(ADDED_TO_STAGE, this, "build", [this](core::Event&) { build(); });
}

void SharePanel::build() {
  // Coming back onto the stage raises the event again; built_ keeps the children from being added
  // twice.
  if (built_ || !stage()) return;
  built_ = true;
  const double W = stage()->stageWidth();
  line = std::make_shared<vesto::Shape>();
  line->lineStyle(5, 0xFFFFFF);
  line->moveTo(0, 0);
  line->lineTo(0, W);
  addChild(line);

  profile = std::make_shared<vesto::Image>(picture_);
  profile->setPosition(0, 20);
  profile->setScaleX(2);
  profile->setScaleY(2);
  addChild(profile);

  nameField = std::make_shared<vesto::TextField>(1, 1, name_, QStringLiteral("korvelHd"), GlobalVars::subtitleSize,
                                                 0xFFFFFF);
  nameField->setAutoSize(vesto::AutoSize::BothDirections);
  nameField->setPosition(profile->width() + 30, 0);
  addChild(nameField);

  band = std::make_shared<vesto::Quad>(W, BAND_HEIGHT, 0xD9D9D9);
  // A 48 px profile picture is 96 px high at double scale, so the band starts at 20 + 96 + 40 =
  // 156.
  band->setY(20 + profile->height() + 40);
  addChild(band);

  media = std::make_shared<vesto::Image>(media_);
  // Guards the division: a missing or zero-height texture keeps scale 1. A 606 px high one gets
  // 303 / 606 = 0.5.
  if (media_ && media_->height() > 0) {
    const double scale = (BAND_HEIGHT - 40) / media_->height();
    media->setScaleX(scale);
    media->setScaleY(scale);
  }
  media->setPosition(20, band->y() + 20);
  addChild(media);

  text = std::make_shared<controls::TextInput>(300, 200);
  text->setEditorFormat(QStringLiteral("korvelHd"), 28, 0x000000);
  text->setMultiline(true);
  text->setText(mediaText_);
  text->setPosition(media->x() + media->width() + 30, media->y());
  addChild(text);
}

void SharePanel::kill() {
  // media is still null when build() has not run.
  if (media) media->setTexture(nullptr);
  media_.reset();
}
