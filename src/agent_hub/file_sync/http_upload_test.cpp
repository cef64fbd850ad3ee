#include "agent_hub/file_sync/http_upload.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <future>

#include "platform/base/date_time.h"
#include "platform/base/errors.h"
#include "testing/free_port.h"
#include "testing/raw_http_server.h"
#include "testing/test_engine.h"

namespace Halvern {
namespace {

using Platform::Testing::HttpReply;
using Platform::Testing::RawHttpServer;
using Platform::Testing::TestEngine;

// Upload blocks, so it runs off the main thread.
std::string UploadOffMain(const std::string& url, const std::string& path) {
  return std::async(std::launch::async, [&] { return HttpUpload::Upload(url, path); }).get();
}

class HttpUploadTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& content) const {
    std::string path = engine.Dir() / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  TestEngine engine;
  RawHttpServer server;
};

TEST_F(HttpUploadTest, PostsTheFileAsOneMultipartPart) {
  server.Reply("POST", "/upload", HttpReply{.body = "stored", .content_type = "text/plain"});
  char boundary[24];
  std::snprintf(boundary, sizeof boundary, "%llX",
                static_cast<unsigned long long>(Platform::DateTime::Now().Ticks()));
  const std::string content("bin\0ary\r\n--\r\n", 13);
  struct Case {
    std::string path;
    std::string file_name;
  } cases[] = {
      {Write("logs\\crash.log", content), "crash.log"},
      {Write("quote\"d\r\nname.log", content), engine.Dir() / "quote\\\"dname.log"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].file_name);
    EXPECT_EQ(UploadOffMain(server.BaseUrl() + "/upload", cases[i].path), "stored");
    ASSERT_EQ(server.RequestCount(), i + 1);
    auto request = server.Requests()[i];
    EXPECT_EQ(request.Header("Content-Type"), std::string("multipart/form-data;charset=utf-8;boundary=") + boundary);
    EXPECT_EQ(request.body, std::string("\r\n--") + boundary + "\r\n" +
                                "Content-Disposition:form-data;name=\"file\";filename=\"" + cases[i].file_name +
                                "\"\r\nContent-Type:application/octet-stream\r\n\r\n" + content + "\r\n--" +
                                boundary + "--\r\n");
  }
}

TEST_F(HttpUploadTest, FailuresReachTheCaller) {
  const std::string path = Write("a.txt", "a");
  server.Reply("POST", "/full", HttpReply{.status = 507});
  try {
    UploadOffMain(server.BaseUrl() + "/full", path);
    ADD_FAILURE() << "an error status must raise";
  } catch (const Platform::HttpRequestException& e) {
    EXPECT_EQ(e.StatusCode(), 507);
  }
  const std::string closed = "http://127.0.0.1:" + std::to_string(Platform::Testing::FreePort()) + "/x";
  EXPECT_THROW(UploadOffMain(closed, path), Platform::HttpRequestException);
  EXPECT_THROW(UploadOffMain(server.BaseUrl() + "/full", engine.Dir() / "missing.txt"), Platform::IOException);
  EXPECT_THROW(HttpUpload::Upload(server.BaseUrl() + "/full", path), Platform::InvalidOperationException);
}

}  // namespace
}  // namespace Halvern
