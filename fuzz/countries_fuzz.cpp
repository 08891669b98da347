// The country table (CSV): read into the country records and the two sorted name lists, then
// the settings screen's lookups over it.
#include "FuzzSupport.h"
#include "configuration/ConfigHelper.h"
#include "configuration/ConfigReader.h"
#include "configuration/CountryTableLoader.h"
#include "configuration/countryVo.h"
#include "globalvars/GlobalVars.h"
#include "locale/LanguageValue.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CountryTableLoader::fill(fuzz::bytes(data, size));
  const auto& countries = GlobalVars::countries;
  // Each name list holds one name per record and a closing entry for other countries, so 3 records
  // give 4 names.
  FUZZ_CHECK(GlobalVars::countryDe.size() == static_cast<qsizetype>(countries.size()) + 1);
  FUZZ_CHECK(GlobalVars::countryUs.size() == static_cast<qsizetype>(countries.size()) + 1);
  FUZZ_CHECK(GlobalVars::countryDe.last() == QLatin1String("Andere"));
  FUZZ_CHECK(GlobalVars::countryUs.last() == QLatin1String("Other"));
  // The lookup by name below is given the German name, so the language is German before the loop.
  GlobalVars::languageValue = LanguageValue::de;
  for (const auto& c : countries) {
    FUZZ_CHECK(c != nullptr);
    for (const QString* f : {&c->id, &c->countryCode, &c->countryDe, &c->countryUs, &c->interHotline})
      FUZZ_CHECK(!f->contains(QLatin1Char(';')), *f);
    // A null code need not be known, but an empty one that is not null must be.
    FUZZ_CHECK(ConfigReader::isKnownCountry(c->countryCode) || c->countryCode.isNull(), c->countryCode);
    FUZZ_CHECK(!ConfigHelper::getCountryNameFromCode(c->countryCode).isNull(), c->countryCode);
    FUZZ_CHECK(!ConfigHelper::getcountryCodeFromName(c->countryDe).isNull(), c->countryDe);
  }
  // The tables are global and outlive this call, so they are emptied here and do not carry one
  // input's records into the next.
  GlobalVars::countries.clear();
  GlobalVars::countryDe.clear();
  GlobalVars::countryUs.clear();
  return 0;
}
