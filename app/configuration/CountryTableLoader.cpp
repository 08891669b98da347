/*
 * Turns the installed country table into records and two sorted name lists kept in GlobalVars.
 * load() reads the file and hands its bytes to fill(), which has parse() cut them into records,
 * collects the German and US names, and only then replaces the three globals. A failed read skips
 * fill(), so the globals keep what they held.
 */
#include "configuration/CountryTableLoader.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

#include "configuration/countryVo.h"
#include "core/Csv.h"
#include "core/Files.h"
#include "globalvars/GlobalVars.h"
#include "globalvars/InstallFolder.h"

namespace {

constexpr int kFields = 12;

void sortNames(QStringList& names, const QString& localeName) {
  QCollator collator{QLocale(localeName)};
  std::stable_sort(names.begin(), names.end(),
                   [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

}  // namespace

QString CountryTableLoader::tablePath() { return InstallFolder::path() + QStringLiteral("/assets/countryNewGen.csv"); }

std::vector<std::shared_ptr<countryVo>> CountryTableLoader::parse(const QString& text) {
  core::Csv::Options options;
  options.recordSeparator = QLatin1Char('\r');
  options.fieldSeparator = QLatin1Char(',');
  options.enclosure = QLatin1Char('"');
  options.hasHeader = true;
  const core::Csv::Table table = core::Csv::parse(text, options);

  std::vector<std::shared_ptr<countryVo>> out;
  for (const QStringList& record : table.records) {
    // Fields end in semicolons, yet the CSV pass cuts at commas; joining with commas first
    // restores a field that holds one, so "a;b,c;" gives the pieces "a", "b,c" and "".
    const QStringList pieces = record.join(QLatin1Char(',')).split(QLatin1Char(';'));
    // Twelve terminators give thirteen pieces; the last one is the ignored rest of the record.
    if (pieces.size() < kFields + 1) continue;
    auto c = std::make_shared<countryVo>();
    // The order here is the column order of the table: piece 0 goes to id, piece 11 to
    // interHotline.
    QString* fields[kFields] = {&c->id,          &c->countryCode, &c->countryDe,  &c->countryUs,
                                &c->amabulance,  &c->police,      &c->fireBrigade, &c->lokalCare,
                                &c->interCare,   &c->namingCare,  &c->lokalHotline, &c->interHotline};
    for (int i = 0; i < kFields; ++i) *fields[i] = pieces[i];
    out.push_back(std::move(c));
  }
  return out;
}

void CountryTableLoader::fill(const QByteArray& utf8) {
  auto records = parse(QString::fromUtf8(utf8));
  QStringList de, us;
  for (const auto& c : records) {
    de << c->countryDe;
    us << c->countryUs;
  }
  // Each list is sorted by its own language's rules, so equal positions in the two need not be the
  // same country. The closing entry is added after sorting to stay last.
  sortNames(de, QStringLiteral("de_DE"));
  sortNames(us, QStringLiteral("en_US"));
  de << QStringLiteral("Andere");
  us << QStringLiteral("Other");
  GlobalVars::countries = std::move(records);
  GlobalVars::countryDe = std::move(de);
  GlobalVars::countryUs = std::move(us);
}

void CountryTableLoader::load(std::function<void(bool ok)> onDone, const core::Lifetime* owner) {
  core::files::readAsync(tablePath(), owner, [onDone = std::move(onDone)](core::files::ReadResult r) {
    if (r.ok()) fill(r.data);
    if (onDone) onDone(r.ok());
  });
}
