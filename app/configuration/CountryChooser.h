#pragma once

#include <QStringList>
#include <memory>

#include "BasicView.h"

namespace controls {
class List;
}

// The settings screen's full-screen list of country names in the current language, "Andere" or
// "Other" last. A pick dispatches MoodEvents_CLOSE (bubbling, mood = the name) on the chooser;
// a pick is the only way out. With no names (the table did not load) it lists "Other" alone.
class CountryChooser : public BasicView {
 public:
  CountryChooser(const QString& title = "", const QString& subtitle = "", unsigned color = 0xFFFFFF,
                 bool needLoad = false);

  QStringList names;
  std::shared_ptr<controls::List> list;

  // The list of country names both choosers show: rows in the app's font, the menu's thumb.
  static std::shared_ptr<controls::List> makeList(const QStringList& names);

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override { layout(); }
  void landscapeHandler() override { layout(); }

 private:
  void layout();
};
