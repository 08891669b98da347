#pragma once

#include <QString>
#include <memory>

#include "IScreen.h"
#include "vesto/DisplayObjectContainer.h"

class BasicViewReco;

// What the three recommendation screens share: each reads its record from GlobalVars when it is
// created, waits for the record's pictures when one of its two ids names a media record, then
// builds the body in the layout of the launch kind and lays it out again on every DONE_RESIZE.
class RecoTemplate : public vesto::Sprite, public IScreen {
 public:
  ~RecoTemplate() override;

  // Listens to DONE_RESIZE and forces a layout pass at once.
  void initReboot() override;
  // Stops waiting for the pictures, drops the DONE_RESIZE listener and the body's listeners.
  void removeEvents() override;
  // The get button's action.
  virtual void getHandler() = 0;

  // The launch kind the screen was opened with.
  const QString launchType;
  std::shared_ptr<BasicViewReco> body;

 protected:
  // The record's texts and ids (icon, header picture, media; -1 for none).
  struct Content {
    QString title, subtitle, description;
    int iconId = -1, headerFileId = -1, mediaId = -1;
  };
  RecoTemplate(Content content, bool showGetButton, bool relayoutHeader);

 private:
  void onAddedToStage();
  void build();
  void relayout();
  Content content_;
  bool showGet_;
  bool relayoutHeader_;
  vesto::Stage* stage_ = nullptr;
};
