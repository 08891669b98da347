#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>

// Test discovery runs the binaries at build time without the test environment, so the
// headless platform is chosen here when nothing else asks for one.
int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
