/*
 * Checks the bound that QtWeatherClient puts on a reply body, with a fake HTTP exchange fed piece
 * by piece. A test asks, announces a length, delivers the body and runs the loop, and only then
 * reads the answer the callback stored.
 */
#include <gtest/gtest.h>

#include <optional>

#include "WeatherClient.h"
#include "core/Loop.h"
#include "device/HttpFake.h"
#include "device/Services.h"

namespace {

class WeatherClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    http = std::make_shared<device::fake::FakeHttp>();
    device::Services::install<device::Http>(http);
  }
  void TearDown() override {
    // The client goes first, so that work it leaves in the loop runs before the services are taken
    // away.
    client.reset();
    core::Loop::runPending();
    device::Services::reset();
  }

  // Asks once; the answer lands in status/body.
  std::shared_ptr<device::fake::FakeHttpExchange> ask() {
    client->get(QUrl("https://weather.example/data"), [this](int s, const QByteArray& b) {
      status = s;
      body = b;
    });
    return http->last();
  }

  std::shared_ptr<device::fake::FakeHttp> http;
  std::unique_ptr<QtWeatherClient> client = std::make_unique<QtWeatherClient>();
  // Optional, to tell no answer yet from an answer with status 0.
  std::optional<int> status;
  QByteArray body;
};

struct BodyCase {
  const char* name;
  // Kept apart from sent, so that an announced length alone can be enough to refuse a body.
  qint64 announced;  // -1: no length announced
  qint64 sent;
  bool answered;     // a reply with its body, or no reply at all
};

TEST_F(WeatherClientTest, AReplyBodyOverItsBoundIsNoReply) {
  const qint64 cap = QtWeatherClient::kMaxBodyBytes;
  const std::vector<BodyCase> cases = {
      {"at the bound", cap, cap, true},
      {"at the bound without a length", -1, cap, true},
      {"one byte over, announced", cap + 1, 0, false},
      {"one byte over, unannounced", -1, cap + 1, false},
      {"far over, unannounced", -1, 64 * cap, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    status.reset();
    body.clear();
    auto x = ask();
    x->respond(200, c.announced);
    // Sends 4096 bytes at a time, the last piece cut to what is left, and stops once the client
    // has dropped the exchange.
    for (qint64 sent = 0; sent < c.sent && x->live(); sent += 4096) x->deliver(QByteArray(std::min<qint64>(4096, c.sent - sent), 'x'));
    x->finish();
    core::Loop::runPending();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, c.answered ? 200 : 0);
    EXPECT_EQ(body.size(), c.answered ? c.sent : 0);
    EXPECT_FALSE(x->live());
  }
}

}  // namespace
