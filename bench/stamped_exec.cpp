// Starts a program for the start benchmark: prints "start-ns N" (CLOCK_MONOTONIC in ns) and then
// becomes the program, so that the reading is taken just before its exec and the program's own
// "first-frame-ns" line can be read against it.
//   stamped_exec PROGRAM [ARGUMENTS...]
#include <unistd.h>

#include <cstdio>
#include <ctime>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: stamped_exec PROGRAM [ARGUMENTS...]\n", stderr);
    return 2;
  }
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::printf("start-ns %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  std::fflush(stdout);
  execv(argv[1], argv + 1);
  std::perror("stamped_exec");
  return 127;
}
