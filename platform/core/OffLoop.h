#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>
#include <functional>
#include <memory>

#include "core/Lifetime.h"

namespace core {

// Runs work on a worker thread of the shared pool and hands its result to done on a later turn
// of the loop, never inside this call; done is dropped when owner dies first. Work that takes
// longer than a frame goes here. work must touch nothing the loop touches meanwhile, and
// whatever it captures is released on the worker before the result is posted.
template <class T>
void offLoop(std::function<T()> work, const Lifetime* owner, std::function<void(T)> done) {
  std::weak_ptr<void> alive;
  const bool owned = owner != nullptr;
  if (owner) alive = owner->lifeToken();
  auto task = std::make_shared<std::function<T()>>(std::move(work));
  QThreadPool::globalInstance()->start([task, alive, owned, done = std::move(done)]() mutable {
    auto result = std::make_shared<T>((*task)());
    task.reset();
    auto deliver = [result = std::move(result), alive, owned, done = std::move(done)] {
      if (owned && alive.expired()) return;
      done(*result);
    };
    if (QCoreApplication* app = QCoreApplication::instance())
      QMetaObject::invokeMethod(app, std::move(deliver), Qt::QueuedConnection);
  });
}

}  // namespace core
