#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "controls/ScrollContainer.h"
#include "controls/TextFormat.h"
#include "core/Event.h"

namespace gestures {
class TapGesture;
}

namespace controls {

// A row of a List was picked.
class ListEvent : public core::Event {
 public:
  // Dispatched (not bubbling) on the list when a row is tapped.
  static inline const std::string PICK = "listPick";
  ListEvent(int index, QString text) : core::Event(PICK, false), index(index), text(std::move(text)) {}
  CORE_EVENT_CLONE(ListEvent)
  int index;
  QString text;
};

// A vertical list of strings on a ScrollContainer: one row per string, each wrapped at the
// viewport width (less the thumb) in one text format, gap pixels between rows, scrolling
// vertically only. A tap on a row (through the gesture package, so a GestureManager must feed
// the stage) dispatches ListEvent::PICK with its index and text; a drag picks nothing. A tap
// in a gap or below the last row picks nothing. An empty list is just empty.
class List : public ScrollContainer {
 public:
  List();
  ~List() override;

  // Replaces the rows (the position goes back to the top).
  void setRows(const QStringList& rows);
  const QStringList& rows() const { return rows_; }
  // The rows' look; rows are rebuilt.
  void setRowFormat(const TextFormat& format);
  const TextFormat& rowFormat() const { return format_; }
  // Pixels between rows.
  void setRowGap(double gap);

  // The row under a point in stage coordinates, or -1.
  int rowAt(QPointF global) const;
  // The text field showing row index, or nullptr.
  vesto::TextField* rowField(int index) const;

 protected:
  void layoutItems() override;

 private:
  void rebuild();
  void onTap(core::Event& e);

  QStringList rows_;
  TextFormat format_;
  std::vector<std::shared_ptr<vesto::TextField>> fields_;
  std::shared_ptr<gestures::TapGesture> tap_;
};

}  // namespace controls
