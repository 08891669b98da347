#pragma once

#include <memory>
#include <vector>

#include "core/EventDispatcher.h"
#include "synchro/rules/MediaXmlHelper.h"

class MediaDownloadOperation;
class OperationEvent;

// Downloads a list of media files one after another into the private data folder, each to its
// ".download" file. Sends SynchroEvent_PROGRESS while a file loads, SynchroEvents_COMPLETE when
// all arrived and SynchroEvents_ERROR when it gives up: a run tolerates MAX_ATTEMPTS restarts
// over all its files, and the next failure ends it.
class SynchroDownloader : public core::EventDispatcher {
 public:
  static constexpr int MAX_ATTEMPTS = 5;

  explicit SynchroDownloader(MediaList medias);
  ~SynchroDownloader() override;

  // Starts the file at the current index.
  void startDownLoad();
  // Drops the current operation and its subscriptions.
  void kill();

  // The final path of a media in the private data folder.
  static QString targetPath(const MediaVo& media);

  int index() const { return index_; }
  int attempts() const { return attempts_; }

 private:
  void onProgress(OperationEvent& e);
  void onComplete();
  void onIoError();

  MediaList medias_;
  int index_ = 0;
  int attempts_ = 0;
  std::shared_ptr<MediaDownloadOperation> operation_;
};
