// The text catalogue: a bundle file's content read into key and text pairs, with and without
// the conversion of escaped line breaks.
#include "FuzzSupport.h"
#include "locale/LocaleManager.h"

namespace {

// Only the outermost characters count: an empty string and "a b" pass, "a " fails.
bool trimmed(const QString& s) {
  auto blank = [](QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\f');
  };
  return s.isEmpty() || (!blank(s.front()) && !blank(s.back()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString content = QString::fromUtf8(fuzz::bytes(data, size));
  // Upper bound for the number of pairs, as a line gives at most one: "a=b", a line break and
  // "c=d" make 2.
  const qsizetype lines = content.count(QLatin1Char('\n')) + 1;
  for (bool linebreaks : {false, true}) {
    const LocaleManager::Texts texts = LocaleManager::parseBundle(content, linebreaks);
    FUZZ_CHECK(static_cast<qsizetype>(texts.size()) <= lines);
    for (const auto& [key, text] : texts) {
      // Empty strings pass here; only null ones fail.
      FUZZ_CHECK(!key.isNull() && !text.isNull());
      FUZZ_CHECK(trimmed(key) && trimmed(text), key + QLatin1Char('=') + text);
      FUZZ_CHECK(!key.contains(QLatin1Char('=')) && !key.contains(QLatin1Char('\n')), key);
      FUZZ_CHECK(!text.contains(QLatin1Char('=')), text);
      // With the conversion on, a value may hold real line breaks made from escaped ones, so this
      // rule binds the first pass only.
      if (!linebreaks) FUZZ_CHECK(!text.contains(QLatin1Char('\n')), text);
    }
  }
  return 0;
}
