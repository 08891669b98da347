/*
 * Checks how requests are signed and how the access token is kept on disk. The first tests call
 * the signing functions directly, comparing signatures with known results and looking at the
 * header and the query they produce. The token tests go through a fixture that puts a fake key
 * store in place and turns the asynchronous write and read into plain calls by running the loop
 * until the callback arrives. They share one file in a temporary directory and reach into the key
 * store or the file to inspect or spoil them.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <sys/stat.h>

#include "LoopDrain.h"
#include "Share/TwitterOAuth.h"
#include "Share/TwitterTokenFile.h"
#include "core/Loop.h"
#include "device/Services.h"
#include "device/SharingFakes.h"

namespace {

// Published HMAC-SHA1 vectors: the photos example of the OAuth Core 1.0 protocol text
// (appendix A.5) and the status-update example of the Twitter developer documentation.
struct Vector {
  const char* name;
  const char* method;
  const char* url;  // with its query
  const char* consumerKey;
  const char* consumerSecret;
  const char* token;
  const char* tokenSecret;
  // The nonce and the timestamp are part of what is signed, so both are fixed here. With fresh
  // values the signature would differ on each run.
  const char* nonce;
  qint64 timestamp;
  // Base64 of the 20-byte HMAC-SHA1 result, hence 28 characters ending in one "=".
  const char* signature;
};

TEST(TwitterOAuthTest, SignsThePublishedVectors) {
  const Vector vectors[] = {
      {"photos", "GET", "http://photos.example.net/photos?file=vacation.jpg&size=original", "dpf43f3p2l4k3l03",
       "kd94hf93k423kf44", "nnch734d00sl2jdk", "pfkkdhi9sl3r4s00", "kllo9940pd9333jh", 1191242096,
       "tR3+Ty81lMeYAr/Fid0kMTYa/WM="},
      {"status", "POST",
       "https://api.twitter.com/1.1/statuses/update.json?include_entities=true&"
       "status=Hello%20Ladies%20%2B%20Gentlemen%2C%20a%20signed%20OAuth%20request%21",
       "xvz1evFS4wEEPTGEFPHBog", "kAcSOqF21Fu85e7zjz7ZN2U4ZRhfV3WpwPAoE3Z7kBw",
       "370773112-GmHxMAgYyLbNEtIKZeRNFsMKPR9EyMZeS9weJAEb", "LswwdoUaIvS8ltyTt5jkRh4J50vUPVVHtR2YPi5kE",
       "kYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZeNu2VS4cg", 1318622958, "hCtSmYh+iHYCEqBWrE7C7hYmtUk="},
  };
  for (const Vector& v : vectors) {
    // The query travels inside the URL and has to be signed with the rest. The second vector's
    // query holds an encoded space, plus sign, comma and exclamation mark, so a slip in decoding
    // or encoding changes the signature.
    const QVariantMap p = TwitterOAuth::sign(v.method, QUrl(QString::fromLatin1(v.url)),
                                             {v.consumerKey, v.consumerSecret, v.token, v.tokenSecret}, {},
                                             QString::fromLatin1(v.nonce), v.timestamp);
    EXPECT_EQ(p.value("oauth_signature").toString().toStdString(), v.signature) << v.name;
    EXPECT_EQ(p.value("oauth_signature_method").toString(), "HMAC-SHA1") << v.name;
    EXPECT_EQ(p.value("oauth_version").toString(), "1.0") << v.name;
    EXPECT_EQ(p.value("oauth_token").toString(), v.token) << v.name;
  }
}

// The header names every oauth parameter once, quoted and percent-encoded, and nothing else.
TEST(TwitterOAuthTest, AuthorizationHeaderQuotesAndEncodesTheOAuthParameters) {
  QVariantMap p;
  p.insert("oauth_signature", "a+b/c=");
  p.insert("oauth_token", "t k");
  // Has no "oauth" prefix, so it must not appear in the header.
  p.insert("status", "not a header field");
  const QByteArray h = TwitterOAuth::createAuthorizationHeader(p);
  EXPECT_TRUE(h.startsWith("OAuth ")) << h.constData();
  // Skips the six characters of "OAuth " and cuts at the commas. Sorting afterwards leaves the
  // order of the fields open, so the test does not depend on it.
  QList<QByteArray> fields = h.mid(6).split(',');
  for (auto& f : fields) f = f.trimmed();
  std::sort(fields.begin(), fields.end());
  // The plus, slash and equals sign become %2B, %2F and %3D, and the space becomes %20, not a
  // plus.
  EXPECT_EQ(fields, (QList<QByteArray>{"oauth_signature=\"a%2Bb%2Fc%3D\"", "oauth_token=\"t%20k\""}));
}

// Nonces differ between requests, and a GET carries its parameters in the query.
TEST(TwitterOAuthTest, SignedGetUrlCarriesFreshParametersInTheQuery) {
  const QUrl base("https://api.example.org/oauth/request_token");
  // Signed twice with the same input and no token, as before a login. The missing token must leave
  // the parameter out, not send it empty.
  const QUrlQuery a(TwitterOAuth::signedGetUrl(base, {"ck", "cs", {}, {}}));
  const QUrlQuery b(TwitterOAuth::signedGetUrl(base, {"ck", "cs", {}, {}}));
  EXPECT_EQ(a.queryItemValue("oauth_consumer_key"), "ck");
  EXPECT_FALSE(a.hasQueryItem("oauth_token"));
  EXPECT_FALSE(a.queryItemValue("oauth_signature").isEmpty());
  EXPECT_NE(a.queryItemValue("oauth_nonce"), b.queryItemValue("oauth_nonce"));
}

// The members are public because the spoiling functions in the last test reach them through a
// TokenFileTest reference, which protected access would refuse from the derived test class.
class TokenFileTest : public ::testing::Test {
 public:
  void SetUp() override {
    keys = std::make_shared<device::fake::FakeKeyStore>();
    device::Services::install<device::KeyStore>(keys);
    path = dir.filePath("tw.file");
  }
  void TearDown() override {
    // The services go first and the loop is drained after them, so callbacks still queued do not
    // run into the next test.
    device::Services::reset();
    drainLoop();
  }
  bool write(const TwitterTokenFile::Token& t) {
    // Empty until the callback has answered, which keeps "no answer yet" apart from "failed".
    // Without an answer the wait fails the test and the result counts as false.
    std::optional<bool> ok;
    TwitterTokenFile::write(path, t, nullptr, [&](bool r) { ok = r; });
    EXPECT_TRUE(loopdrain::until([&] { return ok.has_value(); }));
    return ok.value_or(false);
  }
  std::optional<TwitterTokenFile::Token> read() {
    std::optional<TwitterTokenFile::Token> out;
    // A separate flag is needed because an empty token is itself a valid answer, meaning that
    // there is none.
    bool done = false;
    TwitterTokenFile::read(path, nullptr, [&](std::optional<TwitterTokenFile::Token> t) {
      out = t;
      done = true;
    });
    EXPECT_TRUE(loopdrain::until([&] { return done; }));
    return out;
  }
  // The file as it lies on disk, still sealed. It is also empty when the file cannot be opened.
  QByteArray bytes() {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Each test gets its own directory, which is deleted together with the fixture.
  QTemporaryDir dir;
  QString path;
  std::shared_ptr<device::fake::FakeKeyStore> keys;
};

// Written under a key made on first use, owner-only, never in the clear; read back whole, and
// a second write replaces the record under the same key.
TEST_F(TokenFileTest, RoundTripIsEncryptedAndPrivate) {
  // The value contains an equals sign and a line break, which are separators in the record, so it
  // comes back whole only if it is escaped on writing.
  ASSERT_TRUE(write({"1000-tokenKey", "secret=&\nvalue"}));
  EXPECT_EQ(keys->secrets[TwitterTokenFile::KEY_NAME].size(), 32);
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for group and others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(bytes().contains("1000-tokenKey"));
  EXPECT_FALSE(bytes().contains("secret"));
  auto t = read();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->accessKey, "1000-tokenKey");
  EXPECT_EQ(t->accessSecret, "secret=&\nvalue");
  // Kept from before the second write, to show that the write reuses the key and does not make a
  // new one.
  const QByteArray key = keys->secrets[TwitterTokenFile::KEY_NAME];
  ASSERT_TRUE(write({"other", "pair"}));
  EXPECT_EQ(keys->secrets[TwitterTokenFile::KEY_NAME], key);
  EXPECT_EQ(read()->accessKey, "other");
}

// A record makes a token only with both of its fields; either alone, or neither, is no token.
TEST_F(TokenFileTest, RecordNeedsBothFields) {
  // A record is lines of name=value with the value percent-encoded, so k%3D1 reads as "k=1". The
  // cases also show that the order is free, that the last line break may be missing, and that a
  // name must match in full.
  const struct {
    const char* name;
    QByteArray record;
    bool token;
  } cases[] = {
      {"both", "twitterAccessKey=k%3D1\ntwitterAccessSecret=s\n", true},
      {"both, secret first", "twitterAccessSecret=s\ntwitterAccessKey=k%3D1", true},
      {"both empty", "twitterAccessKey=\ntwitterAccessSecret=\n", true},
      {"key alone", "twitterAccessKey=k%3D1\n", false},
      {"secret alone", "twitterAccessSecret=s\n", false},
      {"a field named like one", "twitterAccessKeyX=k\nXtwitterAccessSecret=s\n", false},
      {"nothing", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto t = TwitterTokenFile::readRecord(c.record);
    ASSERT_EQ(t.has_value(), c.token);
    // The record with both values empty does make a token, but its fields are not "k=1" and "s",
    // so it is left out of the value check.
    if (c.token && !c.record.startsWith("twitterAccessKey=\n")) {
      EXPECT_EQ(t->accessKey, "k=1");
      EXPECT_EQ(t->accessSecret, "s");
    }
  }
}

// Whatever spoils the file or its key makes the file count as absent.
TEST_F(TokenFileTest, SpoiledFileCountsAsAbsent) {
  struct Case {
    const char* name;
    std::function<void(TokenFileTest&)> spoil;
  };
  const Case cases[] = {
      {"one byte of the sealed record flipped",
       [](TokenFileTest& t) {
         QByteArray b = t.bytes();
         // Changes a single bit, in the fifth byte from the end. The length stays the same, so the
         // damage can be noticed only from the content.
         b[b.size() - 5] = char(b[b.size() - 5] ^ 0x01);
         QFile f(t.path);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         f.write(b);
       }},
      {"cut short",
       [](TokenFileTest& t) {
         QFile f(t.path);
         ASSERT_TRUE(f.resize(20));
       }},
      {"another key in the store", [](TokenFileTest& t) { t.keys->secrets[TwitterTokenFile::KEY_NAME] = QByteArray(32, 'k'); }},
      {"the store unreachable", [](TokenFileTest& t) { t.keys->unreachable = true; }},
      {"the file removed", [](TokenFileTest& t) { EXPECT_TRUE(TwitterTokenFile::remove(t.path)); }},
  };
  for (const Case& c : cases) {
    // Undoes the previous case. A store left unreachable, or one still holding a swapped key,
    // would affect the write below.
    keys->unreachable = false;
    keys->secrets.clear();
    ASSERT_TRUE(write({"key", "secret"})) << c.name;
    // Proves that the file is readable before it is spoiled, so the empty result afterwards comes
    // from the spoiling and not from a failed write.
    ASSERT_TRUE(read()) << c.name;
    c.spoil(*this);
    EXPECT_FALSE(read()) << c.name;
  }
}

}  // namespace
