// The weather stand-in as a program for the run script:
//   weather_standin [--port N] [--key KEY]
// Prints "listening <port>" once it accepts connections; runs until it is terminated.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>

#include "WeatherStandin.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
  std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
  QCommandLineParser cli;
  cli.addHelpOption();
  cli.addOption({"port", "Port on 127.0.0.1 (0: any free one).", "port", "8766"});
  cli.addOption({"key", "The APPID requests must carry (default: any).", "key"});
  cli.process(app);

  standin::WeatherStandin server;
  server.setKey(cli.value("key"));
  if (!server.listen(static_cast<quint16>(cli.value("port").toUInt()))) {
    std::fprintf(stderr, "weather_standin: cannot listen on 127.0.0.1:%s\n", qPrintable(cli.value("port")));
    return 1;
  }
  std::printf("listening %u\n", server.port());
  std::fflush(stdout);
  return app.exec();
}
