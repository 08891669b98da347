#pragma once

#include <QStringList>
#include <memory>

#include "BasicView.h"

namespace controls {
class List;
}
class PictureButton;

// The safety zone's full-screen country list, for a call while the position's country is not
// known: a pick sends MoodEvents_CLOSE (mood = the name) and then NavEvent_CHOOSE_STOP on the
// stage; the back button sends NavEvent_CHOOSE_STOP alone.
class CountryChooserForNumber : public BasicView {
 public:
  CountryChooserForNumber(const QString& title = "", const QString& subtitle = "", unsigned color = 0xFFFFFF,
                          bool needLoad = false);

  QStringList names;
  std::shared_ptr<controls::List> list;
  std::shared_ptr<PictureButton> backButton;

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override { layout(); }
  void landscapeHandler() override { layout(); }

 private:
  void layout();
  void close();

  bool closing_ = false;
};
