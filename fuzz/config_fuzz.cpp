// config.xml: read into the settings, written back, read again. A value read must come back
// unchanged from what is written; content that is not well-formed changes nothing.
#include "FuzzSupport.h"
#include "configuration/ConfigReader.h"
#include "configuration/WriteXmlConfig.h"
#include "globalvars/GlobalVars.h"

namespace {

// Filled by position in current() and kBefore, so the order of the members matters. QString's ==
// takes null and empty as equal, so a setting that goes from null to empty counts as unchanged.
struct Settings {
  QString version, disclaimer, country, language;
  bool operator==(const Settings&) const = default;
  QString describe() const { return QStringList{version, disclaimer, country, language}.join(QStringLiteral(" | ")); }
};

Settings current() {
  return {GlobalVars::APP_VERSION_NUMBER, GlobalVars::disclaimerDontShowAgainValue, GlobalVars::countryValue,
          GlobalVars::languageValue};
}

void set(const Settings& s) {
  GlobalVars::APP_VERSION_NUMBER = s.version;
  GlobalVars::disclaimerDontShowAgainValue = s.disclaimer;
  GlobalVars::countryValue = s.country;
  GlobalVars::languageValue = s.language;
}

// Put into the globals before each apply, so that values left by an earlier input cannot pass for
// values just read.
const Settings kBefore{QStringLiteral("0.0.1"), QStringLiteral("false"), QStringLiteral("FR"), QStringLiteral("en_US")};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  set(kBefore);
  if (!ConfigReader::apply(fuzz::bytes(data, size))) {
    FUZZ_CHECK(current() == kBefore, current().describe());
    return 0;
  }
  const Settings read = current();
  // Taken while the globals still hold the values read. They then go back to kBefore, so the
  // second apply has to bring the values from the XML; without that reset, an apply that changed
  // nothing would pass.
  const QByteArray written = WriteXmlConfig::content();
  set(kBefore);
  FUZZ_CHECK(ConfigReader::apply(written), QString::fromUtf8(written));
  FUZZ_CHECK(current() == read, read.describe() + QStringLiteral(" came back as ") + current().describe());
  return 0;
}
