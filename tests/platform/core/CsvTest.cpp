/*
 * Checks how text is cut into a header, records and fields. One parameterised test runs a table of
 * cases with the carriage return as record separator, and two plain tests cover parsing without a
 * header and with the default options.
 */
#include <gtest/gtest.h>

#include "core/Csv.h"

namespace {

core::Csv::Options crOptions() {
  core::Csv::Options o;
  o.recordSeparator = QLatin1Char('\r');
  return o;
}

struct CsvCase {
  const char* name;
  const char* text;
  QStringList header;
  std::vector<QStringList> records;
};

// A case may show several rules at once: in RecordsOfBlanksAndCommasAreSkipped the first two
// records hold nothing but blanks and commas, so the header is h, the first record with content,
// and a is the only data record.
class CsvCases : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvCases, CutsRecordsAndFields) {
  const CsvCase& c = GetParam();
  const auto table = core::Csv::parse(QString::fromUtf8(c.text), crOptions());
  EXPECT_EQ(table.header, c.header);
  EXPECT_EQ(table.records, c.records);
}

// The lambda at the end names each run after its case, so case names must be unique and made of
// letters, digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(
    Rules, CsvCases,
    ::testing::Values(
        CsvCase{"CarriageReturnEndsRecords", "h1,h2\ra,b\rc,d", {"h1", "h2"}, {{"a", "b"}, {"c", "d"}}},
        // The LF of a CR LF pair is white space at the start of the next record.
        CsvCase{"CrLfEndsRecords", "h1,h2\r\na,b\r\nc,d\r\n", {"h1", "h2"}, {{"a", "b"}, {"c", "d"}}},
        CsvCase{"LoneLineFeedDoesNotEndARecord", "h1\na\nb\n", {"h1\na\nb"}, {}},
        // A CR after an odd number of quotes is dropped and the record goes on; quotes stay.
        CsvCase{"QuotesGroupACarriageReturn", "h\r\"a\rb\",c\rd", {"h"}, {{"\"ab\"", "c"}, {"d"}}},
        CsvCase{"BlanksAroundCommasAndRecordEndsAreStripped",
                "h\r  a ,\tb c\t, d  \r\"x , y\" , z", {"h"}, {{"a", "b c", "d"}, {"\"x , y\"", "z"}}},
        CsvCase{"RecordsOfBlanksAndCommasAreSkipped", " \r , ,\r h \r\r\t,\ra", {"h"}, {{"a"}}},
        CsvCase{"EmptyText", "", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Csv, WithoutHeaderEveryRecordIsData) {
  auto o = crOptions();
  o.hasHeader = false;
  const auto table = core::Csv::parse(QStringLiteral("a\rb"), o);
  EXPECT_TRUE(table.header.isEmpty());
  EXPECT_EQ(table.records, (std::vector<QStringList>{{"a"}, {"b"}}));
}

TEST(Csv, DefaultOptionsSplitAtLineFeedAndComma) {
  const auto table = core::Csv::parse(QStringLiteral("k,v\n1, 2\n"));
  EXPECT_EQ(table.header, (QStringList{"k", "v"}));
  // The line feed at the end adds no empty record, and the blank before 2 is stripped.
  EXPECT_EQ(table.records, (std::vector<QStringList>{{"1", "2"}}));
}

}  // namespace
