// One local file POSTed as a multipart form, on the calling thread.
//
//   std::string reply = HttpUpload::Upload("https://files.example.test/upload", path);
//
// The one part is named "file"; its file name is the part of path after the last "\" (the whole
// path when there is none), with CR and LF removed and '"' escaped. The boundary is the local
// time's tick count in upper-case hex. path may name a streaming asset. Redirects are followed;
// no cookies are kept.
//
// Failures reach the caller: FileNotFoundException / IOException for the file,
// HttpRequestException for the request, and HttpRequestException carrying the status for an
// error status. Blocks, so it refuses the main thread (InvalidOperationException).
#pragma once

#include <string>

namespace Halvern {

class HttpUpload {
 public:
  // The reply body, as text.
  static std::string Upload(const std::string& url, const std::string& path);
};

}  // namespace Halvern
