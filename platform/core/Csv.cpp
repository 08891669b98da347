/*
 * Cuts text in two passes: parse() gathers one record at a time and splitFields() cuts it into
 * stripped fields. Both flip a flag at each enclosure character and keep that character, so the
 * second pass sees the same groups as the first.
 */
#include "core/Csv.h"

namespace core {

namespace {

bool isBlank(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

QString stripBlanks(const QString& s) {
  qsizetype begin = 0, end = s.size();
  while (begin < end && isBlank(s[begin])) ++begin;
  while (end > begin && isBlank(s[end - 1])) --end;
  return s.mid(begin, end - begin);
}

// With the default options, the record a, "b,c" ,d gives three fields: a, "b,c" with its quotes,
// and d.
QStringList splitFields(const QString& record, const Csv::Options& o) {
  QStringList fields;
  QString current;
  bool enclosed = false;
  for (QChar c : record) {
    if (c == o.enclosure) {
      enclosed = !enclosed;
      current += c;
    } else if (c == o.fieldSeparator && !enclosed) {
      fields << stripBlanks(current);
      current.clear();
    } else {
      current += c;
    }
  }
  fields << stripBlanks(current);
  return fields;
}

}  // namespace

Csv::Table Csv::parse(const QString& text, const Options& o) {
  Table table;
  bool headerTaken = !o.hasHeader;
  auto finish = [&](const QString& record) {
    QStringList fields = splitFields(record, o);
    bool empty = true;
    for (const QString& f : fields) empty = empty && f.isEmpty();
    if (empty) return;
    if (!headerTaken) {
      table.header = std::move(fields);
      headerTaken = true;
    } else {
      table.records.push_back(std::move(fields));
    }
  };

  QString record;
  bool enclosed = false;
  for (QChar c : text) {
    if (c == o.enclosure) {
      enclosed = !enclosed;
      record += c;
    } else if (c == o.recordSeparator) {
      if (enclosed) continue;  // a separator inside an enclosure is dropped, the record goes on
      finish(record);
      record.clear();
    } else {
      record += c;
    }
  }
  // The last record needs no separator after it; when the text does end in one, the record here is
  // empty and finish() skips it.
  finish(record);
  return table;
}

}  // namespace core
