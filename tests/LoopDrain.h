#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>

#include "core/Loop.h"
#include "vesto/AssetManager.h"

// Deletes what the code under test handed to the loop for deletion (a dropped network reply,
// a finished connection) and delivers what is still posted, so that nothing outlives its test:
// LeakSanitizer would otherwise count it, depending on whether a later test turned the loop.
inline void drainLoop() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Driving the loop in tests without sleeping: asset files are read on decoder threads and
// handed to the loop as Qt events, one per turn, so tests turn the loop until what they wait for
// has arrived, bounded in wall time.
namespace loopdrain {

// One turn of the loop: Qt's pending events (the decoders' hand-overs among them), then every
// posted task.
inline void turn() {
  QCoreApplication::processEvents();
  core::Loop::runPending();
}

// Turns the loop until done() holds, for at most limitMs; false when the time ran out.
template <class Pred>
bool until(Pred done, int limitMs = 10000) {
  const QDeadlineTimer deadline(limitMs);
  for (;;) {
    if (done()) return true;
    if (deadline.hasExpired()) return false;
    turn();
  }
}

// Turns the loop until no decode runs, no file waits for its hand-over and nothing is posted.
inline bool settle(int limitMs = 10000) {
  const auto quiet = [] {
    return vesto::AssetManager::decodesRunning() == 0 && vesto::AssetManager::pendingHandOvers() == 0 &&
           !core::Loop::hasPending();
  };
  core::Loop::runPending();
  return until(
      [&quiet] {
        if (!quiet()) return false;
        // A last turn for what the decoders posted before they ended; it may start more.
        turn();
        return quiet();
      },
      limitMs);
}

}  // namespace loopdrain
