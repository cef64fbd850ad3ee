#include "platform/assets/package_files.h"

#include <filesystem>
#include <system_error>

#include "platform/assets/asset_settings.h"
#include "platform/async/thread_pool.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/crypto/digest.h"
#include "platform/http/plain_http_client.h"

namespace Platform::Assets::detail {
namespace {

std::string FilePathOf(const std::string& url) {
  std::string_view rest = std::string_view(url).substr(7);  // after "file://"
  if (rest.starts_with("localhost/")) rest.remove_prefix(9);
  if (!rest.starts_with("/")) throw InvalidOperationException("A file:// address must name an absolute path.");
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    // A '%' without two hex digits after it stays as it is. Decoded bytes are not scanned again,
    // so "%2541" gives "%41".
    if (rest[i] == '%' && i + 2 < rest.size()) {
      if (auto byte = Crypto::FromHex(rest.substr(i + 1, 2))) {
        path += *byte;
        i += 2;
        continue;
      }
    }
    path.push_back(rest[i]);
  }
  return path;
}

Task<std::string> Download(std::string url, std::chrono::milliseconds timeout, std::optional<uint64_t> expected_size) {
  Http::HttpRequest request{
      .method = "GET", .url = std::move(url), .timeout = timeout, .expected_body_size = expected_size};
  Http::HttpResponse response = co_await Http::PlainHttpClient::Send(std::move(request));
  if (response.status != 200)
    throw HttpRequestException("The download root answered " + std::to_string(response.status) + ".", nullptr,
                               response.status);
  co_return std::move(response.body);
}

}  // namespace

void CheckRemoteUrl(const std::string& url) {
  std::string lower = Text::ToLowerAscii(url.substr(0, 8));
  if (lower.starts_with("https://")) return;
  bool insecure = lower.starts_with("http://") || lower.starts_with("file://");
  if (insecure && AssetSettings::InsecureRootAllowed()) return;
  throw InvalidOperationException(insecure ? "The download root must be https." : "The download root is no https address.");
}

Task<std::string> FetchUrl(std::string url, std::chrono::milliseconds timeout, std::optional<uint64_t> expected_size) {
  // A refused address throws from this call itself, not from the returned Task, because this
  // function is no coroutine.
  CheckRemoteUrl(url);
  if (Text::ToLowerAscii(url.substr(0, 7)) == "file://") return ReadLocal(FilePathOf(url), expected_size);
  return Download(std::move(url), timeout, expected_size);
}

Task<std::string> ReadLocal(std::string path, std::optional<uint64_t> expected_size) {
  return RunOnThreadPool([path = std::move(path), expected_size] {
    if (expected_size) {
      std::error_code error;
      // This form of file_size does not throw. When the size cannot be read, the check is passed
      // over and ReadAll meets the file itself.
      uint64_t size = std::filesystem::file_size(path, error);
      if (!error && size != *expected_size)
        throw IOException("The file " + path + " has " + std::to_string(size) + " bytes where " +
                          std::to_string(*expected_size) + " were expected.");
    }
    return Files::ReadAll(path);
  });
}

}  // namespace Platform::Assets::detail
