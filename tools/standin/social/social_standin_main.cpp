// The social stand-ins as a program for the run script:
//   social_standin [--twitter-port N] [--graph-port N] [--consumer-key K --consumer-secret S]
//                  [--callback URL] [--app-id ID] [--access-token T]
// Prints "listening <twitter port> <graph port>" once both accept connections; runs until it is
// terminated. The consumer secret is taken from the environment variable
// KORVEL_TWITTER_CONSUMER_SECRET when it is not given, so it need not show in a process list;
// an access token given is accepted from the start with the secret in
// KORVEL_TWITTER_ACCESS_SECRET.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>

#include "GraphStandin.h"
#include "TwitterStandin.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
  std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
  QCommandLineParser cli;
  cli.addHelpOption();
  cli.addOption({"twitter-port", "Twitter API port on 127.0.0.1 (0: any free one).", "port", "8767"});
  cli.addOption({"graph-port", "Graph API port on 127.0.0.1 (0: any free one).", "port", "8768"});
  cli.addOption({"consumer-key", "The app's consumer key.", "key"});
  cli.addOption({"consumer-secret", "The app's consumer secret.", "secret"});
  cli.addOption({"callback", "The app's registered callback address.", "url"});
  cli.addOption({"app-id", "The app's Facebook application id (default: any).", "id"});
  cli.addOption({"access-token", "An access token accepted from the start.", "token"});
  cli.process(app);

  standin::TwitterStandin twitter;
  const QString secret = cli.isSet("consumer-secret") ? cli.value("consumer-secret")
                                                      : qEnvironmentVariable("KORVEL_TWITTER_CONSUMER_SECRET");
  if (cli.isSet("consumer-key") && !secret.isEmpty()) twitter.setConsumer(cli.value("consumer-key"), secret);
  if (cli.isSet("callback")) twitter.setCallback(cli.value("callback"));
  if (cli.isSet("access-token"))
    twitter.addAccessToken(cli.value("access-token"), qEnvironmentVariable("KORVEL_TWITTER_ACCESS_SECRET"));
  twitter.setKeepBodies(false);
  standin::GraphStandin graph;
  graph.setAppId(cli.value("app-id"));
  if (!twitter.listen(static_cast<quint16>(cli.value("twitter-port").toUInt())) ||
      !graph.listen(static_cast<quint16>(cli.value("graph-port").toUInt()))) {
    std::fprintf(stderr, "social_standin: cannot listen on 127.0.0.1\n");
    return 1;
  }
  std::printf("listening %u %u\n", twitter.port(), graph.port());
  std::fflush(stdout);
  return app.exec();
}
