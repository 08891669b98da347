#pragma once

#include <QImage>
#include <string>

#include "core/EventDispatcher.h"
#include "device/Outbox.h"

namespace device {

// The phone's photo library. addImage's outcome comes on a later turn of the loop as COMPLETE
// or ERROR on the library.
class PhotoLibrary : public core::EventDispatcher {
 public:
  static inline const std::string COMPLETE = "photoLibraryComplete";
  static inline const std::string ERROR = "photoLibraryError";

  // True when pictures can be added on this phone.
  virtual bool supportsAddImage() const = 0;
  virtual void addImage(const QImage& picture) = 0;
};

// The host's library: each picture is saved as photo-NNNN.png in the outbox, with a notice.
class OutboxPhotoLibrary : public PhotoLibrary {
 public:
  explicit OutboxPhotoLibrary(Outbox outbox);
  bool supportsAddImage() const override { return true; }
  void addImage(const QImage& picture) override;

 private:
  Outbox outbox_;
};

}  // namespace device
