#pragma once

#include <QString>
#include <memory>

// The public and the private data folder of the app, chosen once per run by GlobalVars::OS.
class DataStorage {
 public:
  // Only init() creates the instance: any other construction throws std::logic_error.
  DataStorage();

  // The single instance. The first call sets both folders up from GlobalVars::OS, removes a link
  // standing in place of the app's own folder (never its target) and on iOS creates the private
  // folder; later calls change nothing.
  static DataStorage& init();

  // The public folder (settings file, shared picture); null before init().
  static const QString& filePublic() { return public_; }
  // The private folder (downloaded content); null before init().
  static const QString& filePrivate() { return private_; }

  // Forgets the instance and the folders (tests).
  static void reset();

 private:
  static inline std::unique_ptr<DataStorage> instance_;
  static inline QString public_;
  static inline QString private_;
  static inline bool creating_ = false;
};
