#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "BasicView.h"

namespace controls {
class ScrollContainer;
}
class MoodEvents;

// The mood picker drive mode shows over itself: seven moods in a list. A tap on one saves the
// mood's picture as the shared picture, asks for it to be shared with a short message naming the
// city and the outside temperature when both are known (shareEvents_SHARE), then asks to be
// closed (MoodEvents_CLOSE); both events bubble from the picker.
class Mood : public BasicView {
 public:
  // The moods in list order; each is also a catalogue key and names a built-in picture.
  static const QStringList& moods();
  // The built-in picture's name of a mood.
  static QString pictureName(const QString& mood);
  // The share message for the weather stored now.
  static QString shareMessage();

  Mood();

  std::shared_ptr<controls::ScrollContainer> list;

 protected:
  void initSpecificElement() override;
  void addSpecificElement() override;
  void portraitHandler() override { layout(4.2); }
  void landscapeHandler() override { layout(3.2); }

 private:
  void layout(double divider);
  void onMoodTap(MoodEvents& e);
};
