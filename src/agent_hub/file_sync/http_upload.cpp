#include "agent_hub/file_sync/http_upload.h"

#include <cstdio>

#include "agent_hub/util/file_util.h"
#include "platform/async/main_thread.h"
#include "platform/base/date_time.h"
#include "platform/base/errors.h"
#include "platform/http/plain_http_client.h"

namespace Halvern {
namespace {

constexpr const char* kLineBreak = "\r\n";

// The name goes into a quoted header parameter: it must neither end the header nor the quotes.
std::string SafeFileName(const std::string& path) {
  size_t slash = path.rfind('\\');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string out;
  for (char c : name) {
    if (c == '\r' || c == '\n') continue;
    if (c == '"') out += '\\';
    out += c;
  }
  return out;
}

std::string Boundary() {
  char hex[24];
  std::snprintf(hex, sizeof hex, "%llX",
                static_cast<unsigned long long>(Platform::DateTime::Now().Ticks()));
  return hex;
}

std::string MultipartBody(const std::string& boundary, const std::string& file_name,
                                      const std::string& content) {
  std::string body;
  body.reserve(content.size() + 256);
  body += kLineBreak;
  body += "--" + boundary + kLineBreak;
  body += "Content-Disposition:form-data;name=\"file\";filename=\"" + file_name + "\"" + kLineBreak;
  body += "Content-Type:application/octet-stream";
  body += kLineBreak;
  body += kLineBreak;
  body += content;
  body += kLineBreak;
  body += "--" + boundary + "--" + kLineBreak;
  return body;
}

}  // namespace

std::string HttpUpload::Upload(const std::string& url, const std::string& path) {
  if (Platform::MainThread::IsCurrent())
    throw Platform::InvalidOperationException("HttpUpload.Upload blocks and must not run on the main thread.");
  std::string content = FileUtil::ReadByte(path);
  std::string boundary = Boundary();
  Platform::Http::HttpRequest request{.method = "POST", .url = url,
                                      .body = MultipartBody(boundary, SafeFileName(path), content)};
  request.headers.Set("Content-Type", "multipart/form-data;charset=utf-8;boundary=" + boundary);
  Platform::Http::HttpResponse reply = Platform::Http::PlainHttpClient::Send(std::move(request)).Result();
  if (!reply.IsSuccessStatusCode()) {
    throw Platform::HttpRequestException("The remote server returned an error: (" +
                                             std::to_string(reply.status) + ") " + reply.reason + ".",
                                         nullptr, reply.status);
  }
  return reply.body;
}

}  // namespace Halvern
