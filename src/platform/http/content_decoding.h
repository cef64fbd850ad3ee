// gzip and deflate bodies, decoded the way the platform handler did it. Internal to the HTTP
// layer, and reused by callers that compress request bodies themselves.
#pragma once

#include <string>
#include <string_view>

namespace Platform::Http {

// Decodes a gzip stream (one or more members). IOException when the data is not valid gzip.
std::string GzipDecompress(std::string_view data);
// Decodes an HTTP "deflate" body: zlib-wrapped, or raw deflate as some servers send it.
std::string DeflateDecompress(std::string_view data);
// gzip at a zlib level: 1 fastest to 9 smallest, -1 zlib's default.
std::string GzipCompress(std::string_view data, int level = -1);


}  // namespace Platform::Http
