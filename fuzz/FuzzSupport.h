#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// What every fuzz target shares: a Qt core application made once, the manual clock, a
// temporary folder made once, and a check that stops the run with a message.
namespace fuzz {

// Call from LLVMFuzzerInitialize: headless Qt, a QCoreApplication, the manual clock.
void init(int* argc, char*** argv);
// A folder made once per process and removed at exit; files go only there.
const QString& tempDir();
// The input as bytes (copied, so Qt never reads past the fuzzer's buffer).
inline QByteArray bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
// Prints what failed and aborts, which libFuzzer reports as a crash with the input.
[[noreturn]] void fail(const char* file, int line, const char* what, const QString& detail = {});

}  // namespace fuzz

#define FUZZ_CHECK(cond, ...)                                          \
  do {                                                                 \
    if (!(cond)) ::fuzz::fail(__FILE__, __LINE__, #cond, ##__VA_ARGS__); \
  } while (0)
