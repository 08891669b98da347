#pragma once

#include "strokePokko/VideoContour.h"
#include "vesto/Image.h"

// The frame around a rule video of drive mode: the fixed title "DRIVE" in the overlay's colour,
// under it the rule's text in white, wrapped, and the pictogram of the weather group code. Only
// the frame and the title blink (when blinking is on); text and pictogram stay where the first
// layout put them.
class VideoContourForDriveMode : public VideoContour {
 public:
  // title is the rule's text (shown in the subtitle field); subtitle is kept and not shown.
  explicit VideoContourForDriveMode(QString title = {}, QString subtitle = {}, unsigned color = 0xFFFFFF,
                                    bool blink = true, QString code = {});

  // The embedded picture name for a weather group code; empty for a code outside the table.
  static QString pictogramFor(const QString& code);

  const std::shared_ptr<vesto::TextField>& subtitleField() const { return subtitleField_; }
  // The weather pictogram, or nullptr.
  const std::shared_ptr<vesto::Image>& pictogram() const { return pictogram_; }

 protected:
  void createTexts() override;
  void layoutTexts(bool first) override;

 private:
  QString code_;
  std::shared_ptr<vesto::TextField> subtitleField_;
  std::shared_ptr<vesto::Image> pictogram_;
};
