#include "platform/http/content_decoding.h"

#include <zlib.h>

#include "platform/base/errors.h"

namespace Platform::Http {
namespace {

// Inflates data with the given window bits; false when the data is not in that format.
bool Inflate(std::string_view data, int window_bits, bool multi_member, std::string& out) {
  z_stream z{};
  if (inflateInit2(&z, window_bits) != Z_OK) throw IOException("The decompressor could not start.");
  out.clear();
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  char buffer[16384];
  bool ok = true;
  for (;;) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    int rc = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
    if (rc == Z_STREAM_END) {
      if (multi_member && z.avail_in > 0) {
        inflateReset(&z);
        continue;
      }
      break;
    }
    if (rc == Z_OK) continue;
    if (rc == Z_BUF_ERROR && z.avail_in == 0) {
      ok = false;  // truncated
      break;
    }
    ok = false;
    break;
  }
  inflateEnd(&z);
  return ok;
}

}  // namespace

std::string GzipDecompress(std::string_view data) {
  std::string out;
  if (!Inflate(data, 16 + MAX_WBITS, true, out))
    throw IOException("The response body is not valid gzip data.");
  return out;
}

std::string DeflateDecompress(std::string_view data) {
  std::string out;
  if (Inflate(data, MAX_WBITS, false, out)) return out;
  if (Inflate(data, -MAX_WBITS, false, out)) return out;
  throw IOException("The response body is not valid deflate data.");
}

std::string GzipCompress(std::string_view data, int level) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw IOException("The compressor could not start.");
  std::string out;
  out.resize(deflateBound(&z, static_cast<uLong>(data.size())) + 32);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&z, Z_FINISH);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw IOException("The data could not be compressed.");
  return out;
}

}  // namespace Platform::Http
