#pragma once

#include <QString>
#include <functional>

namespace device {

// Shows a short line of text to the person at the host (the simulator window's notice).
using NoticeSink = std::function<void(const QString& text)>;

// The folder where the host's stand-ins for phone sheets (share sheet, URL opener) leave what
// they are handed, with the notice that tells the person about it.
class Outbox {
 public:
  Outbox(QString folder, NoticeSink notice);

  const QString& folder() const { return folder_; }
  // Shows text through the notice sink, when there is one.
  void notice(const QString& text) const;
  // The first path folder/<prefix>-NNNN<suffix> (NNNN from 0001) that no file uses yet.
  QString nextFreePath(const QString& prefix, const QString& suffix) const;

 private:
  QString folder_;
  NoticeSink notice_;
};

}  // namespace device
