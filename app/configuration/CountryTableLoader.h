#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "core/Lifetime.h"

class countryVo;

// Loads the installed country table into GlobalVars::countries and the two sorted name lists
// GlobalVars::countryDe (then "Andere") and GlobalVars::countryUs (then "Other").
class CountryTableLoader {
 public:
  CountryTableLoader() = delete;

  // Path of the table in the installation folder.
  static QString tablePath();

  // Reads the table asynchronously and fills the lists; onDone(ok) follows on a later loop turn.
  // A table that cannot be read leaves the lists empty. Dropped when owner dies first.
  static void load(std::function<void(bool ok)> onDone = {}, const core::Lifetime* owner = nullptr);

  // Cuts table text into records, one per data record in file order. Records with fewer than
  // twelve ";"-terminated fields are dropped.
  static std::vector<std::shared_ptr<countryVo>> parse(const QString& text);

  // Replaces the lists of GlobalVars with the records of the table text.
  static void fill(const QByteArray& utf8);
};
