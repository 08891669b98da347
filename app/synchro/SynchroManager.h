#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <memory>
#include <optional>

#include "core/EventDispatcher.h"
#include "core/Xml.h"
#include "device/Http.h"
#include "synchro/rules/MediaXmlHelper.h"

class SynchroDownloader;
class SynchroEvents;

// Brings the downloaded content up to date with the content server, once per app start: reads
// the stored lists, fetches the rules and the media list, asks before downloading, downloads
// the new media (and those whose stored file is missing), deletes the media no longer listed,
// stores both lists and delivers them with SynchroEvents_COMPLETE. When anything fails it shows
// NO_NETWORK and delivers the stored lists instead. Passes the downloader's
// SynchroEvent_PROGRESS on.
class SynchroManager : public core::EventDispatcher {
 public:
  // The time a list request may go without a sign of life before it counts as failed.
  static constexpr double LIST_TIMEOUT_MS = 30000;
  // A list body larger than this counts as failed.
  static constexpr qint64 MAX_LIST_BYTES = 8 * 1024 * 1024;
  // A list with more child elements than this counts as failed.
  static constexpr qint64 MAX_LIST_CHILDREN = 100'000;
  // The bounds of a list, received or stored.
  static core::xml::Limits listLimits();

  // Only instance() makes one: any other construction throws std::logic_error("Singleton error").
  SynchroManager();
  ~SynchroManager() override;

  // The single synchroniser, created on first use.
  static SynchroManager& instance();
  static std::shared_ptr<SynchroManager> instancePtr();
  // Drops the instance (tests).
  static void resetInstance();

  // The value of the Authorization header: "Basic " + Base64 of USER + ":" + PASSWORD.
  static QByteArray authorization();

  // Starts the run; later calls do nothing.
  void init();
  // Step: requests the rules list.
  void getListRules();
  // Step: requests the media list.
  void getListMedias();
  // Step: reads the media lists into records, then compares them and goes on to the popup, or
  // straight to the finish.
  void initSynchro();

  // The media the comparison chose to download and to delete (empty before it).
  const MediaList& mediasToDownload() const { return toDownload_; }
  const MediaList& mediasToDelete() const { return toDelete_; }
  // True once the run has delivered its lists.
  bool finished() const { return finished_; }

 private:
  using Done = std::function<void(std::optional<core::xml::Parsed>)>;
  void readStored(const QString& path, std::function<void(QDomDocument)> then);
  void requestList(const QString& relativePath, Done then);
  void compare(const MediaList& receivedRecords, const MediaList& storedRecords);
  void startSynchro();
  void onPopupClosed();
  void onDownloaderProgress(SynchroEvents& e);
  void onDownloaderComplete();
  void onDownloaderError();
  void finish();
  void error();
  void deliver(const QDomDocument& rules, const QDomDocument& medias);
  void dropDownloader();

  static inline std::shared_ptr<SynchroManager> instance_;
  static inline bool constructing_ = false;

  bool started_ = false;
  bool finished_ = false;
  bool compared_ = false;
  QDomDocument storedRules_;
  QDomDocument storedMedias_;
  QDomDocument receivedRules_;
  QDomDocument receivedMedias_;
  // The received lists as they will be stored.
  QByteArray receivedRulesText_;
  QByteArray receivedMediasText_;
  MediaList toDownload_;
  MediaList toDelete_;
  std::shared_ptr<SynchroDownloader> downloader_;
  std::unique_ptr<device::HttpTransfer> request_;
  QByteArray body_;
};
