/*
 * Keeps the state of an operation and sends its events, while subclasses do the real work. start()
 * goes through prepare(), the PREPARED event and onPrepared() to load(); retry() re-enters that
 * chain at the step the previous state points to. Dispatch methods that change the state do so
 * before sending, so a listener already sees the new one.
 */
#include "synchro/ServiceOperation.h"

void ServiceOperation::setCurrentState(const std::string& state) {
  previous_ = state_;
  state_ = state;
}

void ServiceOperation::start() {
  if (state_ == STATE_INIT) {
    addEventListener(PREPARED, this, &ServiceOperation::onPrepared);
    prepare();
  }
  // If prepare() announced readiness at once, onPrepared() has already loaded and the state is
  // STATE_LOADING here, so nothing loads twice. An override of load() must therefore leave
  // STATE_PREPARED.
  if (state_ == STATE_PREPARED) load();
}

void ServiceOperation::onPrepared() {
  removeEventListener(PREPARED, this, &ServiceOperation::onPrepared);
  load();
}

// After a failed load the previous state is STATE_LOADING, so the load runs again. Two failures in
// a row make the previous state STATE_ERROR as well, and then nothing happens.
void ServiceOperation::retry() {
  if (previous_ == STATE_PREPARING || previous_ == STATE_INIT) {
    addEventListener(PREPARED, this, &ServiceOperation::onPrepared);
    setStateDirectly(STATE_INIT);
    prepare();
  } else if (previous_ == STATE_LOADING || previous_ == STATE_PREPARED) {
    setStateDirectly(STATE_PREPARED);
    load();
  }
}

void ServiceOperation::destroy() {
  removeEventListener(PREPARED, this, &ServiceOperation::onPrepared);
  setCurrentState(STATE_DESTROYED);
}

void ServiceOperation::cancel() {
  removeEventListener(PREPARED, this, &ServiceOperation::onPrepared);
  revert();
}

void ServiceOperation::onError() { cancel(); }
void ServiceOperation::commit() { setCurrentState(STATE_COMMITING); }
void ServiceOperation::prepare() { dispatchPrepared(); }
void ServiceOperation::load() { setCurrentState(STATE_LOADING); }

void ServiceOperation::dispatchPrepared() {
  setCurrentState(STATE_PREPARED);
  dispatchEventWith(PREPARED);
}

void ServiceOperation::dispatchComplete() {
  setCurrentState(STATE_COMPLETE);
  OperationEvent e(COMPLETE);
  dispatchEvent(e);
}

void ServiceOperation::dispatchCommit() {
  setCurrentState(STATE_COMMIT);
  dispatchEventWith(COMMITED);
}

void ServiceOperation::dispatchFail(const QString& text) {
  setCurrentState(STATE_ERROR);
  OperationEvent e(IO_ERROR);
  e.text = text;
  dispatchEvent(e);
}

void ServiceOperation::dispatchCommitFail(const QString& text) {
  setCurrentState(STATE_ERROR);
  OperationEvent e(COMMIT_FAILED);
  e.text = text;
  dispatchEvent(e);
}

void ServiceOperation::dispatchSecurityEvent() { setCurrentState(STATE_ERROR); }

void ServiceOperation::dispatchSpaceError(double, double) { setCurrentState(STATE_ERROR); }

void ServiceOperation::dispatchRevert() { dispatchEventWith(REVERTED); }

void ServiceOperation::dispatchProgress() {
  OperationEvent e(PROGRESS);
  e.bytesLoaded = bytesLoaded_;
  e.bytesTotal = bytesTotal_;
  dispatchEvent(e);
}
