// Sharing:
// - signing one request with OAuth 1.0 HMAC-SHA1 (Qt's QOAuth1Signature under TwitterOAuth):
//   target under 50 us;
// - the tweet's upload of a 2 MB picture to the Twitter stand-in, run as its own process on
//   127.0.0.1, through the app's path (signing, the multipart form of QHttpMultiPart, the
//   device HTTP service), beside curl posting the same multipart body (same fields, same bytes,
//   same signed header) to the same server in the same run. curl is timed by its own
//   time_total, so its process start is not counted, and is told not to wait for a
//   "100 Continue": the best it can do for this upload. Target: the app at most 1.15x curl.
//   curl also turns Nagle's algorithm off on its socket (its default); Qt's HTTP client leaves
//   it on and offers no setting for it, which shows as a stall of about 40 ms on many uploads.
//   The app's uploads are waited for on a blocking event loop, as the app's own loop waits;
//   a loop that polls without blocking would burn a core beside Qt's network thread. Both
//   sides also report their CPU time per upload (curl's counts its process start), since wall
//   time swings with the machine's load.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Share/Share.h"
#include "Share/ShareRequests.h"
#include "Share/TwitterOAuth.h"

namespace {

constexpr qint64 kPictureBytes = 2 * 1024 * 1024;
const QString kConsumerKey = QStringLiteral("BenchConsumerKey000001");
const QString kConsumerSecret = QStringLiteral("BenchConsumerSecret000000000000000000001");
const QString kToken = QStringLiteral("1000-benchToken");
const QString kTokenSecret = QStringLiteral("benchTokenSecret");

// The stand-in program with the bench's consumer and access token.
class Server {
 public:
  Server() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KORVEL_TWITTER_CONSUMER_SECRET", kConsumerSecret);
    env.insert("KORVEL_TWITTER_ACCESS_SECRET", kTokenSecret);
    proc_.setProcessEnvironment(env);
    proc_.setProgram(KORVEL_SOCIAL_STANDIN_EXE);
    proc_.setArguments({"--twitter-port", "0", "--graph-port", "0", "--consumer-key", kConsumerKey, "--access-token",
                        kToken});
    proc_.start();
    if (!proc_.waitForReadyRead(10000)) return;
    const QList<QByteArray> words = proc_.readLine().trimmed().split(' ');
    if (words.size() == 3 && words[0] == "listening") port_ = words[1].toUShort();
  }
  ~Server() {
    proc_.terminate();
    proc_.waitForFinished(5000);
  }
  quint16 port() const { return port_; }
  QUrl uploadUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/1.1/statuses/update_with_media.json").arg(port_));
  }

 private:
  QProcess proc_;
  quint16 port_ = 0;
};

Server* server = nullptr;
QByteArray picture;
std::vector<double> appMs, curlMs;
double appCpuMs = 0, curlCpuMs = 0;

// CPU time (user + system) of this process, or of its finished children.
double cpuMs(int who) {
  rusage u{};
  getrusage(who, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

TwitterOAuth::Credentials credentials() { return {kConsumerKey, kConsumerSecret, kToken, kTokenSecret}; }

void BM_SignOneRequest(benchmark::State& state) {
  const QUrl url("https://api.twitter.com/1.1/statuses/update_with_media.json");
  for (auto _ : state) benchmark::DoNotOptimize(TwitterOAuth::sign("POST", url, credentials()));
}
BENCHMARK(BM_SignOneRequest)->Unit(benchmark::kMicrosecond);

// The app's tweet upload, waited for on the loop.
void BM_TweetUploadApp(benchmark::State& state) {
  ShareRequests requests;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    const double cpu = cpuMs(RUSAGE_SELF);
    int status = -1;
    QEventLoop loop;
    requests.send(Share::tweetRequest(server->uploadUrl(), credentials(), QStringLiteral("Bench status"), picture),
                  64 * 1024, [&](int s, const QByteArray&) {
                    status = s;
                    loop.quit();
                  });
    if (status < 0) loop.exec();
    appMs.push_back(t.nsecsElapsed() / 1e6);
    appCpuMs += cpuMs(RUSAGE_SELF) - cpu;
    if (status != 200) state.SkipWithError("the upload was refused");
  }
}
BENCHMARK(BM_TweetUploadApp)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

// curl posting the same multipart body with the same signed header.
void BM_TweetUploadCurl(benchmark::State& state) {
  QTemporaryDir dir;
  const QByteArray boundary = "----korvelBenchBoundary7MA4YWxkTrZu0gW";
  QByteArray body;
  auto field = [&](const QByteArray& name, const QByteArray& fileName, const QByteArray& type, const QByteArray& bytes) {
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"";
    if (!fileName.isEmpty()) body += "; filename=\"" + fileName + "\"";
    body += "\r\n";
    if (!type.isEmpty()) body += "Content-Type: " + type + "\r\n";
    body += "\r\n" + bytes + "\r\n";
  };
  field("status", {}, {}, "Bench status");
  field("Filename", {}, {}, "image.jpg");
  field("media[]", "image.jpg", "application/octet-stream", picture);
  field("Upload", {}, {}, "Submit Query");
  body += "--" + boundary + "--\r\n";
  QFile f(dir.filePath("body.bin"));
  if (!f.open(QIODevice::WriteOnly) || f.write(body) != body.size()) return state.SkipWithError("no body file");
  f.close();
  const QUrl url = server->uploadUrl();
  const QByteArray header = TwitterOAuth::createAuthorizationHeader(TwitterOAuth::sign("POST", url, credentials()));
  for (auto _ : state) {
    const double cpu = cpuMs(RUSAGE_CHILDREN);
    QProcess curl;
    curl.start("curl", {"-s", "-o", "/dev/null", "-w", "%{time_total} %{http_code}", "-X", "POST", "-H",
                        "Content-Type: multipart/form-data; boundary=" + boundary, "-H", "Authorization: " + header,
                        "-H", "Expect:", "--data-binary", "@" + f.fileName(), url.toString()});
    if (!curl.waitForFinished(60000)) return state.SkipWithError("curl did not finish");
    curlCpuMs += cpuMs(RUSAGE_CHILDREN) - cpu;
    const QList<QByteArray> out = curl.readAllStandardOutput().trimmed().split(' ');
    if (out.size() != 2 || out[1] != "200") return state.SkipWithError("curl's upload was refused");
    const double ms = out[0].toDouble() * 1000;
    curlMs.push_back(ms);
    state.SetIterationTime(ms / 1000);
  }
}
BENCHMARK(BM_TweetUploadCurl)->Iterations(30)->Unit(benchmark::kMillisecond)->UseManualTime();

// The value below which the given share of the runs lies.
double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * v.size()))];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Server s;
  if (!s.port()) {
    std::fprintf(stderr, "share_bench: the social stand-in did not start\n");
    return 1;
  }
  server = &s;
  picture.resize(kPictureBytes);
  QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(picture.data()), kPictureBytes / 4);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!appMs.empty() && !curlMs.empty()) {
    const double a = quantile(appMs, 0.5), c = quantile(curlMs, 0.5);
    std::printf("tweet upload of 2 MB, median of %zu: app %.2f ms, curl %.2f ms (its time_total, same body, same "
                "server), app/curl %.2f (target <= 1.15)\n",
                appMs.size(), a, c, a / c);
    std::printf("  90th percentile: app %.2f ms, curl %.2f ms; CPU per upload: app %.2f ms (this process, Qt's "
                "network thread included), curl %.2f ms (its process, start included)\n",
                quantile(appMs, 0.9), quantile(curlMs, 0.9), appCpuMs / appMs.size(), curlCpuMs / curlMs.size());
  }
  return 0;
}
