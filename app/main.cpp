#include "KorvelWendrix.h"
#include "sim/SimHost.h"

// The app runs in the simulator host: it plays the phone and creates the document object.
int main(int argc, char** argv) {
  return sim::SimHost::main(argc, argv, [] { return std::make_shared<KorvelWendrix>(); });
}
