// The content stand-in as a program for the run script and the benchmark:
//   content_standin [--port N] [--content FOLDER] [--user U] [--password P]
// Prints "listening <port>" once it accepts connections; runs until it is terminated.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>

#include "ContentStandin.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
  std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
  QCommandLineParser cli;
  cli.addHelpOption();
  cli.addOption({"port", "Port on 127.0.0.1 (0: any free one).", "port", "8765"});
  cli.addOption({"content", "Folder with rules.xml, medias.xml and media/.", "folder", KORVEL_STANDIN_CONTENT});
  cli.addOption({"user", "User name of the Basic authentication.", "user", "korvel"});
  cli.addOption({"password", "Password of the Basic authentication.", "password", "wend"});
  cli.process(app);

  standin::ContentStandin server;
  server.setCredentials(cli.value("user"), cli.value("password"));
  if (!server.loadFolder(cli.value("content"))) {
    std::fprintf(stderr, "content_standin: no rules.xml and medias.xml in %s\n", qPrintable(cli.value("content")));
    return 1;
  }
  if (!server.listen(static_cast<quint16>(cli.value("port").toUInt()))) {
    std::fprintf(stderr, "content_standin: cannot listen on 127.0.0.1:%s\n", qPrintable(cli.value("port")));
    return 1;
  }
  std::printf("listening %u\n", server.port());
  std::fflush(stdout);
  return app.exec();
}
