/*
 * Puts a fixed heading, a wrapped rule text and an optional weather picture inside the frame that
 * VideoContour draws. The base class calls createTexts() and then layoutTexts() on arrival at the
 * stage, and the overrides depend on that order, because the picture takes its place from the text
 * field. Later layouts reposition the heading alone.
 */
#include "strokePokko/VideoContourForDriveMode.h"

#include <map>

#include "globalvars/GlobalVars.h"
#include "ui/EmbeddedPictures.h"

VideoContourForDriveMode::VideoContourForDriveMode(QString title, QString subtitle, unsigned color, bool blink,
                                                   QString code)
    : VideoContour(std::move(title), std::move(subtitle), color, blink), code_(std::move(code)) {}

QString VideoContourForDriveMode::pictogramFor(const QString& code) {
  static const std::map<QString, QString> pictures = {
      {"200", "thunderstormCls"}, {"300", "rainCls"},      {"500", "rainCls"},
      {"502", "showerRainCls"},   {"600", "snowCls"},      {"700", "mistCls"},
      {"800", "skyIsClearCls"},   {"801", "fewCloudsCls"}, {"802", "scatteredCloudsCls"},
      {"803", "fewCloudsCls"},
  };
  // The match is exact: "500" gives "rainCls", but "501" is not rounded down to its group and
  // gives an empty string, which leaves the picture out.
  auto it = pictures.find(code);
  return it == pictures.end() ? QString() : it->second;
}

void VideoContourForDriveMode::createTexts() {
  const double SX = GlobalVars::layoutScaleX(), SY = GlobalVars::layoutScaleY();
  titleField_ = std::make_shared<vesto::TextField>(100, 100, QStringLiteral("DRIVE"), "korvelHd",
                                                   GlobalVars::titleSize * SY, color_, true);
  titleField_->setAutoSize(vesto::AutoSize::BothDirections);
  titleField_->setHAlign(vesto::HAlign::Left);
  titleField_->setVAlign(vesto::VAlign::Top);
  titleField_->setTouchable(false);

  // The margin is the same left and right, and the width is measured once, at set-up: with SX 1
  // and t_ 25 the margin is 75, which leaves 850 of a 1000 wide stage.
  const double margin = t_ + 50 * SX;
  const double width = stageW() - 2 * margin;
  const double fontSize = GlobalVars::subtitleSize * SY;
  // Room for four lines; the field is not fitted to its text.
  subtitleField_ =
      std::make_shared<vesto::TextField>(width, fontSize * 1.3 * 4, title_, "korvelHd", fontSize, 0xFFFFFF, true);
  subtitleField_->setHAlign(vesto::HAlign::Left);
  subtitleField_->setVAlign(vesto::VAlign::Top);
  subtitleField_->setWordWrap(true);
  subtitleField_->setTouchable(false);
  subtitleField_->setPosition(margin, t_ + 70 * SY + titleField_->height() + (10 + SY));
}

void VideoContourForDriveMode::layoutTexts(bool first) {
  const double SX = GlobalVars::layoutScaleX(), SY = GlobalVars::layoutScaleY();
  titleField_->setPosition(t_ + 40 * SX, t_ + 70 * SY);
  // What follows creates and adds children, so it must run once; a second pass would make another
  // picture.
  if (!first) return;
  const QString name = pictogramFor(code_);
  if (!name.isEmpty()) {
    pictogram_ = std::make_shared<vesto::Image>(EmbeddedPictures::texture(name));
    pictogram_->setTouchable(false);
    pictogram_->setPosition(subtitleField_->x(), subtitleField_->y() + 30);
  }
  addChild(titleField_);
  addChild(subtitleField_);
  if (pictogram_) addChild(pictogram_);
}
