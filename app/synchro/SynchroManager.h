#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/EventDispatcher.h"
#include "core/Xml.h"
#include "core/XmlTree.h"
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
//
// The finish survives a kill at any moment. Both lists are first written next to their final
// names ("rules.xml.next", "medias.xml.next"); then the pending-deletions file, naming the media
// the run downloaded and the stored files it no longer needs (see PendingFinish), is written
// atomically: its arrival commits the run, and the run's completed downloads belong to the commit.
// Then the staged lists are renamed into place, the new media are moved into place, the files no
// longer listed are deleted and the pending-deletions file is removed. A start first completes an
// interrupted finish, online or not: with a pending-deletions file it renames staged lists into
// place, moves the named downloads into place (only media the stored list lists) and deletes the
// named files (never one the stored list lists), off the loop; without one it drops staged lists.
// Media the stored list names but that are in place under no name are fetched again by the
// comparison. At the end of every run the ".download" files of no download of the run, and the
// temporary files of atomic writes cut short, are deleted (links under those names too).
class SynchroManager : public core::EventDispatcher {
 public:
  // The file in the private data folder naming the files a committed run still has to delete.
  static inline const QString PENDING_DELETIONS = QStringLiteral("pending-deletions");
  // A staged list: the list's path followed by this.
  static inline const QString STAGED_SUFFIX = QStringLiteral(".next");

  // The time a list request may go without a sign of life before it counts as failed.
  static constexpr double LIST_TIMEOUT_MS = 30000;
  // A list body larger than this counts as failed.
  static constexpr qint64 MAX_LIST_BYTES = 8 * 1024 * 1024;
  // A list with more child elements than this counts as failed.
  static constexpr qint64 MAX_LIST_CHILDREN = 100'000;
  // A pending-deletions file larger than this was not written by the app: its names are ignored.
  // It names the downloads of one list and the deletions from another, each name shorter than
  // its record in the list.
  static constexpr qint64 MAX_PENDING_BYTES = 2 * MAX_LIST_BYTES;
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
  using Doc = std::shared_ptr<const core::xml::Tree>;
  using Done = std::function<void(std::optional<core::xml::TreeParsed>)>;
  void readStored(const QString& path, std::function<void(Doc)> then);
  void requestList(const QString& relativePath, Done then);
  void compare(const MediaList& receivedRecords, const MediaList& storedRecords);
  void startSynchro();
  void onPopupClosed();
  void onDownloaderProgress(SynchroEvents& e);
  void onDownloaderComplete();
  void onDownloaderError();
  void completeInterruptedFinish();
  void rollForward(std::function<void()> then);
  bool stage(const QByteArray& medias, const QByteArray& rules, const QStringList& doomed);
  void finish();
  void error();
  void sweepTemporaryFiles();
  void deliver(const Doc& rules, const Doc& medias);
  void dropDownloader();

  static inline std::shared_ptr<SynchroManager> instance_;
  static inline bool constructing_ = false;

  bool started_ = false;
  bool finished_ = false;
  bool compared_ = false;
  Doc storedRules_;
  Doc storedMedias_;
  Doc receivedRules_;
  Doc receivedMedias_;
  // The received lists as they will be stored.
  QByteArray receivedRulesText_;
  QByteArray receivedMediasText_;
  MediaList toDownload_;
  MediaList toDelete_;
  // Stored media whose fileId is still listed under another file name (a changed extension).
  MediaList replaced_;
  // A pending-deletions file was found at the start.
  bool pendingFound_ = false;
  std::shared_ptr<SynchroDownloader> downloader_;
  std::unique_ptr<device::HttpTransfer> request_;
  QByteArray body_;
};
