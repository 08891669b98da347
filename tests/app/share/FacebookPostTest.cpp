#include "ShareFixture.h"
#include "facebook/facebookShare.h"

namespace {

using FacebookPostTest = ShareTest;

// The post's fields as the Graph stand-in received them.
std::map<QByteArray, QByteArray> fields(const standin::GraphStandin::Logged* post) {
  std::map<QByteArray, QByteArray> out;
  if (post)
    for (const auto& p : post->parts) out[p.name] = p.bytes;
  return out;
}

// With a session already there the panel posts the picture with the fixed caption, no click.
TEST_F(FacebookPostTest, ExistingSessionPostsWithoutAClick) {
  graph->addToken("sessionToken");
  GraphClient::sessionToken = "sessionToken";
  auto panel = std::make_shared<facebookShare>(picture, "ignored message");
  ASSERT_TRUE(waitFor([&] { return graph->count("/photos") == 1 && graph->last("/photos")->status; }));
  EXPECT_EQ(panel->step, 1);
  EXPECT_TRUE(panel->postPicture->visible());
  EXPECT_FALSE(panel->loginPicture->visible());
  const auto f = fields(graph->last("/photos"));
  EXPECT_EQ(f.at("message"), "My Caption");
  EXPECT_EQ(f.at("fileName"), "FILE_NAME");
  EXPECT_EQ(f.at("action_token"), "sessionToken");
  EXPECT_EQ(QImage::fromData(f.at("image"), "JPEG").size(), picture.size());
  EXPECT_EQ(graph->last("/photos")->status, 200);
  GraphClient::sessionToken.clear();
}

// Without one, a click logs in through the web view (below the top 100 px), then the post
// goes out.
TEST_F(FacebookPostTest, ClickLogsInThenPosts) {
  GraphClient::sessionToken.clear();
  auto panel = std::make_shared<facebookShare>(picture, "m");
  ASSERT_TRUE(waitFor([&] { return panel->loginPicture->visible(); }));
  EXPECT_EQ(graph->count("/photos"), 0);
  panel->click();
  ASSERT_TRUE(waitFor([&] { return views->last() && !views->last()->opened.empty(); }));
  EXPECT_EQ(views->last()->viewport, QRectF(0, 100, 640, 1136));
  EXPECT_TRUE(views->last()->opened.back().query().contains("scope=publish_stream"));
  views->last()->navigate(authorizeLink(views->last()->opened.back()));
  ASSERT_TRUE(waitFor([&] { return graph->count("/photos") == 1 && graph->last("/photos")->status; }));
  EXPECT_EQ(graph->last("/photos")->status, 200);
  EXPECT_EQ(panel->step, 1);
  EXPECT_FALSE(views->last()->isOpen());
  GraphClient::sessionToken.clear();
}

// The share screen's own Facebook login: the token, the user's name from /me and the Graph
// picture in the panel.
TEST_F(FacebookPostTest, ShareScreenGraphLoginBringsUpThePanel) {
  GraphClient::sessionToken.clear();
  openShare();
  share->loginFacebookGraph();
  ASSERT_TRUE(waitFor([&] { return views->last() && !views->last()->opened.empty(); }));
  views->last()->navigate(authorizeLink(views->last()->opened.back()));
  ASSERT_TRUE(waitFor([&] { return share->panel != nullptr; }));
  EXPECT_FALSE(share->facebookAccessToken.isEmpty());
  EXPECT_EQ(share->facebookUserId, standin::GraphStandin::kUserId);
  EXPECT_EQ(share->userName, standin::GraphStandin::kUserName);
  EXPECT_NE(share->panel->profile->texture(), GlobalVars::ASSETS_MANAGER_NAVIGATION->getTexture("logo"));
  EXPECT_EQ(share->shareType, "facebook");
  GraphClient::sessionToken.clear();
}

// The user id of a /me reply goes into the picture's path: only digits make a user, anything
// else is a failed login (no id, no name).
TEST_F(FacebookPostTest, GraphUserIdIsDigitsOrTheLoginFails) {
  graph->addToken("tok");
  const std::pair<QByteArray, QString> cases[] = {
      {R"({"id":"100004","name":"N"})", "100004"},
      {R"({"id":"..","name":"N"})", ""},
      {R"({"id":"../x","name":"N"})", ""},
      {R"({"id":"1/../2","name":"N"})", ""},
      {R"({"id":"12a"})", ""},
      {R"({"id":"-1"})", ""},
      {R"({"id":" 1"})", ""},
      {R"({"id":"%2e%2e"})", ""},
      {R"({"id":""})", ""},
      {R"({"id":100004})", ""},
  };
  GraphClient client;
  for (const auto& [body, id] : cases) {
    SCOPED_TRACE(body.constData());
    graph->setMeReply(body);
    std::optional<std::pair<QString, QString>> got;
    client.me("tok", [&](const QString& i, const QString& n) { got.emplace(i, n); });
    ASSERT_TRUE(waitFor([&] { return got.has_value(); }));
    EXPECT_EQ(got->first, id);
    EXPECT_EQ(got->second.isEmpty(), id.isEmpty());
  }
}

}  // namespace
