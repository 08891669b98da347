#pragma once

#include <QCoreApplication>
#include <QEvent>

// Deletes what the code under test handed to the loop for deletion (a dropped network reply,
// a finished connection) and delivers what is still posted, so that nothing outlives its test:
// LeakSanitizer would otherwise count it, depending on whether a later test turned the loop.
inline void drainLoop() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
