#include "KorvelWendrix.h"
#include "drivemode/ClassicVideoPlayer.h"
#include "photobooth/PhotoComponent.h"
#include "sim/SimHost.h"
#include "video/SimpleStageVideo.h"

// The app runs in the simulator host: it plays the phone and creates the document object.
int main(int argc, char** argv) {
  SimpleStageVideo::registerWithHost();
  ClassicVideoPlayer::registerWithHost();
  PhotoComponent::registerWithHost();
  return sim::SimHost::main(argc, argv, [] { return std::make_shared<KorvelWendrix>(); });
}
