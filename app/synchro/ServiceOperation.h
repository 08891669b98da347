#pragma once

#include <QString>
#include <string>

#include "core/Event.h"
#include "core/EventDispatcher.h"

// The notices of a network operation: completion, I/O error (with its text) and progress
// (with the bytes loaded and the bytes total).
class OperationEvent : public core::Event {
 public:
  explicit OperationEvent(const std::string& type) : core::Event(type) {}
  CORE_EVENT_CLONE(OperationEvent)

  QString text;
  double bytesLoaded = 0;
  double bytesTotal = 0;
};

// The base of an asynchronous network operation: named states, a small set of events and
// overridable hooks. Setting the state through setCurrentState keeps the state before it.
class ServiceOperation : public core::EventDispatcher {
 public:
  static inline const std::string STATE_INIT = "stateInit";
  static inline const std::string STATE_PREPARING = "statePreparing";
  static inline const std::string STATE_PREPARED = "statePrepared";
  static inline const std::string STATE_LOADING = "stateLoading";
  static inline const std::string STATE_COMPLETE = "stateComplete";
  static inline const std::string STATE_COMMIT = "stateCommit";
  static inline const std::string STATE_COMMITING = "stateCommiting";
  static inline const std::string STATE_ERROR = "stateError";
  static inline const std::string STATE_CANCEL = "stateCancel";
  static inline const std::string STATE_DESTROYED = "stateDestroyed";

  static inline const std::string PREPARED = "operationPrepared";
  static inline const std::string REVERTED = "operationReverted";
  static inline const std::string COMMITED = "operationCommited";
  static inline const std::string COMMIT_FAILED = "operationCommitFailed";
  // The generic completion, I/O-error and progress notices.
  static inline const std::string COMPLETE = "complete";
  static inline const std::string IO_ERROR = "ioError";
  static inline const std::string PROGRESS = "progress";

  ~ServiceOperation() override = default;

  // Prepares (from "stateInit") and loads; in "statePrepared" loads at once; otherwise nothing.
  virtual void start();
  // Starts again from where the previous state says.
  virtual void retry();
  // Unsubscribes the start handler and enters "stateDestroyed".
  virtual void destroy();
  // Unsubscribes the start handler and reverts.
  virtual void cancel();
  // Reaction to a failure: cancels.
  virtual void onError();
  // Enters "stateCommiting".
  virtual void commit();
  // Undoes the operation's effects (nothing here).
  virtual void revert() {}
  // Announces readiness.
  virtual void prepare();

  const std::string& currentState() const { return state_; }
  const std::string& previousState() const { return previous_; }
  // Sets the state, keeping the current one as the previous.
  void setCurrentState(const std::string& state);
  double bytesTotal() const { return bytesTotal_; }
  double bytesLoaded() const { return bytesLoaded_; }
  double progress() const { return progress_; }
  double bytesTotalOnDisk() const { return bytesTotalOnDisk_; }
  void setBytesTotalOnDisk(double v) { bytesTotalOnDisk_ = v; }

 protected:
  // Enters "stateLoading"; subclasses start their transfer.
  virtual void load();
  void dispatchPrepared();
  void dispatchComplete();
  void dispatchCommit();
  void dispatchFail(const QString& text);
  void dispatchCommitFail(const QString& text);
  void dispatchSecurityEvent();
  void dispatchSpaceError(double needed, double available);
  void dispatchRevert();
  void dispatchProgress();
  // Sets the state without keeping the previous one (retry only).
  void setStateDirectly(const std::string& state) { state_ = state; }

  double bytesTotal_ = 0;
  double bytesLoaded_ = 0;

 private:
  void onPrepared();

  std::string state_ = STATE_INIT;
  std::string previous_ = STATE_INIT;
  double bytesTotalOnDisk_ = 0;
  double progress_ = 0;
};
