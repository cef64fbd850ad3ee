#include "agent_hub/file_sync/file_sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "agent_hub/file_sync/http_download.h"
#include "agent_hub/util/crypt_util.h"
#include "platform/base/errors.h"
#include "platform/base/settings.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/http/certificate.h"
#include "testing/http_server.h"
#include "testing/log_capture.h"
#include "testing/raw_http_server.h"
#include "testing/test_engine.h"
#include "testing/test_pki.h"

namespace Halvern {
namespace {

namespace fs = std::filesystem;
using Platform::Testing::HttpReply;
using Platform::Testing::HttpServer;
using Platform::Testing::LogCapture;
using Platform::Testing::RawHttpServer;
using Platform::Testing::RecordedRequest;
using Platform::Testing::TestEngine;
using R = FileSyncResult;

std::string Md5(const std::string& text) { return CryptUtil::GetMD5(text); }

class FileSyncTest : public ::testing::Test {
 protected:
  std::string Local(const std::string& relative) const { return root + "/" + relative; }
  void Put(const std::string& relative, const std::string& content) const {
    fs::create_directories(fs::path(Local(relative)).parent_path());
    std::ofstream(Local(relative), std::ios::binary) << content;
  }
  void Serve(const std::string& relative, const std::string& content) {
    server.Reply("GET", "/game/cfg/" + relative, HttpReply{.body = content, .content_type = "text/plain"});
  }
  // The manifest, answered 304 when the request names its current MD5.
  void ServeManifest(std::string json) {
    server.Handle("GET", "/game/cfg/manifest.json", [json](const RecordedRequest& r) {
      if (r.Header("If-None-Match") == Platform::Text::ToUpperAscii(Md5(json))) return HttpReply{.status = 304};
      return HttpReply{.body = json};
    });
  }
  size_t RequestsFor(const std::string& path) const {
    size_t n = 0;
    for (const auto& r : server.Requests()) n += r.path == path;
    return n;
  }
  template <typename T>
  T Await(const Platform::Task<T>& task) {
    EXPECT_TRUE(engine.RunUntil([&] { return task.IsCompleted(); }));
    return task.Result();
  }
  std::string Remote() const { return server.BaseUrl() + "/game"; }

  TestEngine engine;
  HttpServer server;
  LogCapture logs;
  std::string root = engine.PersistentPath() + "/cfg";
};

TEST_F(FileSyncTest, SyncMirrorsTheManifest) {
  Put("same_upper.txt", "same");
  Put("same_lower.txt", "same too");
  Put("changed.txt", "old");
  Put("failing.txt", "keep me");
  Put("stale.txt", "x");
  Put("stale_dir/deep.bin", "y");
  Put("sub/manifest.json", "{}");
  Serve("changed.txt", "new");
  Serve("sub/new.txt", "fresh");
  Serve("empty_md5.txt", "listed without a digest");
  Put("tampered.txt", "old but sound");
  Serve("tampered.txt", "not what the manifest lists");
  server.Reply("GET", "/game/cfg/failing.txt", HttpReply{.status = 500});
  ServeManifest(R"({"files":[)"
                R"({"path":"same_upper.txt","md5":")" + Platform::Text::ToUpperAscii(Md5("same")) + R"("},)"
                R"({"path":"same_lower.txt","md5":")" + Md5("same too") + R"("},)"
                R"({"path":"changed.txt","md5":")" + Md5("new") + R"("},)"
                R"({"path":"sub/new.txt","md5":")" + Md5("fresh") + R"("},)"
                R"({"path":"failing.txt","md5":")" + Md5("not this") + R"("},)"
                R"({"path":"tampered.txt","md5":")" + Md5("sound") + R"("},)"
                R"({"path":"empty_md5.txt","md5":""},)"
                R"({"path":"../escape.txt","md5":""},)"
                R"({"path":"/abs.txt","md5":""}]})");

  auto result = Await(FileSync::SyncFileWithServer(Remote(), "cfg"));

  FileSyncResults expected{{Local("same_upper.txt"), R::UpToDate}, {Local("same_lower.txt"), R::UpToDate},
                           {Local("changed.txt"), R::Downloaded},   {Local("sub/new.txt"), R::Downloaded},
                           {Local("failing.txt"), R::DownloadFailed}, {Local("tampered.txt"), R::DownloadFailed},
                           {Local("empty_md5.txt"), R::Downloaded},
                           {"../escape.txt", R::DownloadFailed},    {"/abs.txt", R::DownloadFailed}};
  EXPECT_EQ(std::vector(result.begin(), result.end()), std::vector(expected.begin(), expected.end()));
  EXPECT_FALSE(FileSync::IsSyncSuccessful(result));

  EXPECT_EQ(Platform::Files::ReadAll(Local("same_upper.txt")), "same");
  EXPECT_EQ(Platform::Files::ReadAll(Local("changed.txt")), "new");
  EXPECT_EQ(Platform::Files::ReadAll(Local("sub/new.txt")), "fresh");
  EXPECT_EQ(Platform::Files::ReadAll(Local("failing.txt")), "keep me");
  EXPECT_EQ(Platform::Files::ReadAll(Local("tampered.txt")), "old but sound");
  EXPECT_EQ(Platform::Files::ReadAll(Local("empty_md5.txt")), "listed without a digest");
  EXPECT_FALSE(fs::exists(Local("stale.txt")));
  EXPECT_FALSE(fs::exists(Local("stale_dir/deep.bin")));
  EXPECT_TRUE(fs::exists(Local("sub/manifest.json")));
  EXPECT_TRUE(fs::exists(Local("manifest.json")));
  for (const auto& item : fs::recursive_directory_iterator(engine.Dir().Path())) {
    EXPECT_FALSE(item.path().filename() == "escape.txt") << item.path();
    EXPECT_FALSE(item.is_regular_file() && item.path().string().find(".file_sync_staging") != std::string::npos)
        << "a staged download left behind: " << item.path();
  }

  EXPECT_EQ(RequestsFor("/game/cfg/same_upper.txt") + RequestsFor("/game/cfg/same_lower.txt"), 0u);
  EXPECT_EQ(RequestsFor("/game/cfg/failing.txt"), 2u);
  EXPECT_EQ(RequestsFor("/game/cfg/tampered.txt"), 2u) << "bytes that do not match are an attempt that failed";
  EXPECT_TRUE(logs.Contains("[FileSync]Starting sync: " + Remote() + "/cfg to " + root));
  EXPECT_TRUE(logs.Contains("[FileSync]Syncing 9 files"));
  EXPECT_TRUE(logs.Contains("Delete: " + Local("stale.txt")));
  EXPECT_TRUE(logs.Contains("[FileSync]Refused manifest path: ../escape.txt"));
  EXPECT_TRUE(logs.Contains("[FileSync]Http Download: " + Local("changed.txt")));
  EXPECT_TRUE(logs.Contains("[FileSync]download fail : " + Local("failing.txt")));
  EXPECT_TRUE(logs.Contains("[FileSync]MD5 mismatch: " + Remote() + "/cfg/tampered.txt"));
  EXPECT_TRUE(logs.Contains("[FileSync]Sync done"));
}

TEST_F(FileSyncTest, AnUnchangedManifestIsReusedAndNothingIsFetchedAgain) {
  Serve("a.txt", "alpha");
  Serve("deep/b.txt", "beta");
  ServeManifest(R"({"files":[{"path":"a.txt","md5":")" + Md5("alpha") + R"("},)"
                R"({"path":"deep\\b.txt","md5":")" + Md5("beta") + R"("}]})");
  auto first = Await(FileSync::Refresh(Remote(), "cfg"));
  EXPECT_EQ(first, (std::vector<std::string>{Local("a.txt"), Local("deep/b.txt")}));
  EXPECT_EQ(Platform::Files::ReadAll(Local("deep/b.txt")), "beta");

  server.ClearRequests();
  auto again = Await(FileSync::SyncFileWithServer(Remote(), "cfg"));
  EXPECT_TRUE(FileSync::IsSyncSuccessful(again));
  EXPECT_EQ(again.at(Local("a.txt")), R::UpToDate);
  EXPECT_EQ(again.at(Local("deep/b.txt")), R::UpToDate);
  EXPECT_TRUE(logs.Contains("File not changed: " + Local("manifest.json")));
  ASSERT_EQ(server.RequestCount(), 1u);  // the manifest only
  EXPECT_TRUE(Await(FileSync::Refresh(Remote(), "cfg")).empty());
}

TEST_F(FileSyncTest, AManifestThatCannotBeHadOrReadChangesNothing) {
  struct Case {
    const char* name;
    HttpReply reply;
    size_t requests;
    bool parse_failure;
  } cases[] = {
      {"not found", {.status = 404}, 3, false},
      {"not JSON", {.body = "<html>"}, 1, true},
      {"no file list", {.body = R"({"Files2":[]})"}, 1, true},
      {"an entry without a path", {.body = R"({"files":[{"md5":""}]})"}, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.ClearRequests();
    logs.Clear();
    fs::remove(Local("manifest.json"));
    Put("stale.txt", "still here");
    server.Reply("GET", "/game/cfg/manifest.json", c.reply);
    auto result = Await(FileSync::SyncFileWithServer(Remote(), "cfg"));
    EXPECT_TRUE(result.empty());
    EXPECT_FALSE(FileSync::IsSyncSuccessful(result));
    EXPECT_EQ(Platform::Files::ReadAll(Local("stale.txt")), "still here");
    EXPECT_EQ(server.RequestCount(), c.requests);
    EXPECT_EQ(logs.Contains("[FileSync]Failed parsing manifest"), c.parse_failure);
    EXPECT_TRUE(logs.Contains("[FileSync]Sync done") || c.parse_failure);
  }
}

TEST_F(FileSyncTest, TwoEntriesForOneFileFailTheSyncBeforeAnythingChanges) {
  Put("stale.txt", "still here");
  ServeManifest(R"({"files":[{"path":"a.txt","md5":""},{"path":"./a.txt","md5":""}]})");
  auto task = FileSync::SyncFileWithServer(Remote(), "cfg");
  ASSERT_TRUE(engine.RunUntil([&] { return task.IsCompleted(); }));
  EXPECT_THROW(task.Result(), Platform::ArgumentException);
  EXPECT_TRUE(fs::exists(Local("stale.txt")));
  EXPECT_EQ(RequestsFor("/game/cfg/a.txt"), 0u);
}

TEST_F(FileSyncTest, EntryPathsAreEncodedPerSegmentAndNoDownloadLandsOnAnotherEntry) {
  // A download staged beside its file ("a.txt_2") would land on the second entry.
  Put("a.txt_2", "two");
  Serve("a.txt", "one");
  Serve("a.txt_2", "never asked for");
  Serve("dir%20with%20space/%C3%BC%231%3F%25.txt", "encoded");
  Serve("y.txt", "normalised");
  ServeManifest(R"({"files":[{"path":"a.txt","md5":")" + Md5("one") + R"("},)"
                R"({"path":"a.txt_2","md5":")" + Md5("two") + R"("},)"
                R"({"path":"dir with space/ü#1?%.txt","md5":")" + Md5("encoded") + R"("},)"
                R"({"path":"./x/../y.txt","md5":")" + Md5("normalised") + R"("}]})");
  auto result = Await(FileSync::SyncFileWithServer(Remote(), "cfg"));
  EXPECT_TRUE(FileSync::IsSyncSuccessful(result));
  EXPECT_EQ(Platform::Files::ReadAll(Local("a.txt")), "one");
  EXPECT_EQ(Platform::Files::ReadAll(Local("a.txt_2")), "two");
  EXPECT_EQ(Platform::Files::ReadAll(Local("dir with space/ü#1?%.txt")), "encoded");
  EXPECT_EQ(Platform::Files::ReadAll(Local("y.txt")), "normalised");
  EXPECT_EQ(RequestsFor("/game/cfg/a.txt_2"), 0u);
}

TEST_F(FileSyncTest, ASyncFolderThatIsNotAFolderOfItsOwnBelowTheDataRootIsRefused) {
  // Its unlisted files are deleted: the data root itself or a folder outside it would lose all.
  Put("../keep.txt", "data root");
  ServeManifest(R"({"files":[]})");
  server.Reply("GET", "/game/manifest.json", HttpReply{.body = R"({"files":[]})"});
  for (const char* folder : {"", ".", "cfg/..", "/cfg", "../cfg", "cfg/../../x", ".file_sync_staging"}) {
    SCOPED_TRACE(folder);
    auto task = FileSync::SyncFileWithServer(Remote(), folder);
    ASSERT_TRUE(engine.RunUntil([&] { return task.IsCompleted(); }));
    EXPECT_THROW(task.Result(), Platform::ArgumentException);
  }
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_EQ(Platform::Files::ReadAll(Local("../keep.txt")), "data root");
  // A folder given with a trailing or doubled separator is the same folder.
  EXPECT_TRUE(Await(FileSync::SyncFileWithServer(Remote(), "./cfg/")).empty());
  EXPECT_EQ(RequestsFor("/game/cfg/manifest.json"), 1u);
}

TEST_F(FileSyncTest, DownloadTriesUpToRetryTimesAndAtLeastOnce) {
  server.Reply("GET", "/broken", HttpReply{.status = 500});
  Serve("ok.txt", "fine");
  const std::string file = Local("x/y/z.txt");
  struct Case {
    const char* path;
    int retry;
    bool ok;
    size_t requests;
  } cases[] = {{"/broken", 3, false, 3}, {"/broken", 0, false, 1}, {"/game/cfg/ok.txt", 3, true, 1}};
  for (const auto& c : cases) {
    server.ClearRequests();
    EXPECT_EQ(Await(HttpDownload::Download(server.BaseUrl() + c.path, file, false, c.retry)), c.ok) << c.path;
    EXPECT_EQ(server.RequestCount(), c.requests) << c.path << " retry " << c.retry;
  }
  EXPECT_EQ(Platform::Files::ReadAll(file), "fine");
  EXPECT_TRUE(logs.Contains("(500)"));
}

TEST_F(FileSyncTest, ConditionalDownloadNamesTheLocalDigestAndKeepsTheFileOn304) {
  RawHttpServer raw;  // shows the empty header as sent
  raw.Reply("GET", "/same", HttpReply{.status = 304});
  const std::string url = raw.BaseUrl() + "/same";
  const std::string file = Local("kept.txt");
  EXPECT_TRUE(Await(HttpDownload::Download(url, file, true)));
  EXPECT_EQ(raw.Requests().at(0).Header("If-None-Match"), "");  // no local file yet
  EXPECT_FALSE(fs::exists(file));

  Put("kept.txt", "local copy");
  EXPECT_TRUE(Await(HttpDownload::Download(url, file, true)));
  EXPECT_EQ(raw.Requests().at(1).Header("If-None-Match"), Platform::Text::ToUpperAscii(Md5("local copy")));
  EXPECT_EQ(Platform::Files::ReadAll(file), "local copy");
  EXPECT_TRUE(logs.Contains("File not changed: " + file));
  // Without the condition a 304 is no answer.
  EXPECT_FALSE(Await(HttpDownload::Download(url, file, false)));
  EXPECT_EQ(raw.Requests().at(2).HeaderCount("If-None-Match"), 0u);
}

TEST(FileSyncTlsTest, DownloadsObeyTheProcessWideCertificateCheck) {
  using namespace Platform::Http;
  TestEngine engine;
  Platform::Testing::TestPki pki;
  Platform::Settings::Override("platform.http.ca_bundle", pki.CaBundlePath());
  HttpServer server({.cert_chain_path = pki.Leaf().chain_path, .key_path = pki.Leaf().key_path});
  server.Reply("/f", 200, "secret-free");
  const std::string url = server.BaseUrl("localhost") + "/f";
  const std::string file = engine.PersistentPath() + "/f.txt";
  std::atomic<bool> accept = false;
  ServerCertificateValidation::SetGlobalCallback(
      [&](const ValidationSender&, const Certificate&, const CertificateChain&, SslPolicyErrors) { return accept.load(); });
  auto refused = HttpDownload::Download(url, file, false);
  ASSERT_TRUE(engine.RunUntil([&] { return refused.IsCompleted(); }));
  EXPECT_FALSE(refused.Result());
  EXPECT_EQ(server.RequestCount(), 0u);
  accept = true;
  auto accepted = HttpDownload::Download(url, file, false);
  ASSERT_TRUE(engine.RunUntil([&] { return accepted.IsCompleted(); }));
  EXPECT_TRUE(accepted.Result());
  EXPECT_EQ(Platform::Files::ReadAll(file), "secret-free");
}

TEST(FileSyncCombineTest, JoinsWithExactlyOneSlash) {
  EXPECT_EQ(FileSync::Combine("http://h/root/", "/cfg"), "http://h/root/cfg");
  EXPECT_EQ(FileSync::Combine("http://h/root", "cfg/"), "http://h/root/cfg/");
  EXPECT_EQ(FileSync::Combine("a//", "//b"), "a/b");
  EXPECT_EQ(FileSync::Combine("a/", "/b/", "/c"), "a/b/c");
}

}  // namespace
}  // namespace Halvern
