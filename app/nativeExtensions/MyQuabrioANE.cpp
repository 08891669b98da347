/*
 * Offers file, picture, mail and sharing functions through a native extension context. When the
 * context is absent or raises ArgumentError, moveFile and asynchResizeEncode continue with local
 * code, while sendMail and shareMedia throw without a context. The local resize stores its
 * parameters, reads the source, has it decoded asynchronously and ends in onDecoded or fail, so
 * both routes report through COMPLETE or ERROR.
 */
#include "nativeExtensions/MyQuabrioANE.h"

#include <QPainter>
#include <stdexcept>

#include "core/Files.h"
#include "core/Loop.h"
#include "device/Services.h"

MyQuabrioANE::MyQuabrioANE() {
  context_ = device::Services::extensions().createContext(EXTENSION_ID, CONTEXT_TYPE);
  if (context_) context_->addEventListener(device::StatusEvent::STATUS, this, &MyQuabrioANE::onStatus);
}

MyQuabrioANE::~MyQuabrioANE() {
  if (context_) context_->removeEventListenersOf(this);
}

void MyQuabrioANE::onStatus(device::StatusEvent& e) {
  dispatchEventWith(e.level == QLatin1String("SUCCESS") ? COMPLETE : ERROR);
}

void MyQuabrioANE::requireContext() const {
  if (!context_) throw std::runtime_error("Volume native extension is not supported on this platform.");
}

bool MyQuabrioANE::moveFile(const QString& src, const QString& dst) {
  if (context_) {
    try {
      const QVariant answer = context_->call(QStringLiteral("moveFile"), {src, dst});
      // The type is checked first because an empty answer would also convert to false; only a real
      // boolean false means failure.
      return !(answer.metaType() == QMetaType::fromType<bool>() && !answer.toBool());
    } catch (const device::ArgumentError&) {
    }
  }
  return core::files::move(src, dst);
}

void MyQuabrioANE::asynchResizeEncode(const QString& src, const QString& dst, const QString& mode, int size) {
  if (context_) {
    try {
      // The outcome of this route arrives later through onStatus.
      context_->call(QStringLiteral("asynchResizeEncode"), {src, dst, mode, size});
      return;
    } catch (const device::ArgumentError&) {
    }
  }
  // These fields hold a single job, and onDecoded reads them again once decoding has finished.
  resizeSrc_ = src;
  resizeDst_ = dst;
  resizeMode_ = mode;
  resizeSize_ = size;
  resizeInProcess();
}

void MyQuabrioANE::resizeInProcess() {
  const core::files::ReadResult read = core::files::readAll(resizeSrc_);
  if (!read.ok() || read.data.isEmpty()) {
    // Reported on a later turn, as a decoding failure would be.
    core::Loop::post([this] { fail(); }, this);
    return;
  }
  device::Services::codecs().decodeAsync(read.data, this, [this](QImage picture) { onDecoded(picture); });
}

void MyQuabrioANE::onDecoded(const QImage& picture) {
  if (picture.isNull() || resizeSize_ <= 0) return fail();
  const double w0 = picture.width(), h0 = picture.height();
  const double ratio = w0 / h0;
  double scale = 1;
  QSize target = picture.size();
  if (resizeMode_ == HFIX_MODE) {
    // Pictures are only shrunk; a smaller one keeps its size and is still written as PNG. An 800 x
    // 400 picture with height 100 gets scale 0.25, ratio 2 and a target of 200 x 100.
    if (resizeSize_ < h0) {
      scale = resizeSize_ / h0;
      target = QSize(static_cast<int>(resizeSize_ * ratio), resizeSize_);
    }
  } else if (resizeMode_ == WFIX_MODE) {
    if (resizeSize_ < w0) {
      scale = resizeSize_ / w0;
      target = QSize(resizeSize_, static_cast<int>(resizeSize_ / ratio));
    }
  } else {
    return fail();
  }
  // Truncation can bring the derived side to 0: a 1000 x 2 picture fixed to width 100 has ratio
  // 500, and 100 / 500 becomes height 0.
  if (target.isEmpty()) return fail();
  QImage out(target, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, which would show through the transparent parts of the
  // picture.
  out.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image is encoded.
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(scale, scale);
    p.drawImage(0, 0, picture);
  }
  if (!device::Services::codecs().encodePngFile(out, resizeDst_)) return fail();
  dispatchEventWith(COMPLETE);
}

void MyQuabrioANE::fail() { dispatchEventWith(ERROR); }

void MyQuabrioANE::sendMail(const QString& html, const QString& subject,
                            const std::vector<MailAttachement>& mailAttachements) {
  requireContext();
  QStringList paths, names;
  for (const MailAttachement& a : mailAttachements) {
    // The two lists run in parallel: the same index means the same attachment.
    paths << a.path();
    names << a.name();
  }
  context_->call(QStringLiteral("sendMail"), {html, subject, paths, names});
}

void MyQuabrioANE::shareMedia(const QString& url, const QString& name, int boxX, int boxY, int boxWidth,
                              int boxHeight) {
  requireContext();
  // The extension knows this function as "shareDocument", unlike the method's name.
  context_->call(QStringLiteral("shareDocument"), {url, name, boxX, boxY, boxWidth, boxHeight});
}

QString MyQuabrioANE::getText(const QString& function) {
  if (!context_) return QString("");
  try {
    return context_->call(function).toString();
  } catch (const device::ArgumentError&) {
    return QString("");
  }
}

QString MyQuabrioANE::getDeviceName() { return getText(QStringLiteral("getDeviceName")); }

QString MyQuabrioANE::getDeviceID() { return getText(QStringLiteral("getDeviceID")); }

void MyQuabrioANE::dispose() {
  if (!context_) return;
  context_->removeEventListenersOf(this);
  context_->dispose();
  context_.reset();
}
