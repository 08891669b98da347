#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

namespace core {

// A CSV reader with settable record separator, field separator and enclosure character.
// - A record ends at the record separator, unless an odd number of enclosure characters precede
//   it in the record: then the separator is dropped and the record goes on.
// - Spaces, tabs, CR and LF are stripped from both ends of every field (so from both ends of the
//   record and on both sides of every field separator outside enclosures).
// - Enclosure characters group but stay in the field text.
// - A record whose fields are all empty is skipped; with a header, the first other record is it.
class Csv {
 public:
  struct Options {
    QChar recordSeparator = QLatin1Char('\n');
    QChar fieldSeparator = QLatin1Char(',');
    QChar enclosure = QLatin1Char('"');
    bool hasHeader = true;
  };

  struct Table {
    QStringList header;
    std::vector<QStringList> records;
  };

  // Cuts text into records and fields.
  static Table parse(const QString& text, const Options& options);
  static Table parse(const QString& text) { return parse(text, Options{}); }
};

}  // namespace core
