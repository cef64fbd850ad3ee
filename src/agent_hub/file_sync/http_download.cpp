#include "agent_hub/file_sync/http_download.h"

#include <algorithm>
#include <filesystem>

#include "agent_hub/util/file_util.h"
#include "platform/async/thread_pool.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/http/plain_http_client.h"

namespace Halvern {

Platform::Task<bool> HttpDownload::Download(std::string url, std::string localfile, bool checkEtag) {
  co_await Platform::SwitchToThreadPool();
  std::string failure;
  try {
    auto folder = std::filesystem::path(localfile).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    Platform::Http::HttpRequest request{.method = "GET", .url = url};
    request.connect_timeout = kConnectTimeout;
    if (checkEtag) request.headers.Set("If-None-Match", FileUtil::GetMD5HashFromFile(localfile));
    auto reply = co_await Platform::Http::PlainHttpClient::Send(std::move(request));
    if (reply.IsSuccessStatusCode()) {
      Platform::Files::WriteAtomic(localfile, reply.body);
      co_return true;
    }
    if (checkEtag && reply.status == 304) {
      Platform::Log::Info("File not changed: " + localfile);
      co_return true;
    }
    failure = "The remote server returned an error: (" + std::to_string(reply.status) + ") " +
              reply.reason + ".";
  } catch (...) {
    failure = Platform::DescribeException(std::current_exception());
  }
  Platform::Log::Info("Download " + url + " failed: " + failure);
  co_return false;
}

Platform::Task<bool> HttpDownload::Download(std::string url, std::string localfile, bool checkEtag, int retry) {
  for (int attempt = 0, attempts = std::max(retry, 1); attempt < attempts; ++attempt) {
    if (co_await Download(url, localfile, checkEtag)) co_return true;
  }
  co_return false;
}

}  // namespace Halvern
