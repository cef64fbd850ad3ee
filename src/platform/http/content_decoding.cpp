#include "platform/http/content_decoding.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "platform/base/errors.h"

namespace Platform::Http {
namespace {

[[noreturn]] void ThrowInvalid(ContentCoding coding) {
  throw IOException(coding == ContentCoding::Gzip ? "The response body is not valid gzip data."
                                                  : "The response body is not valid deflate data.");
}

}  // namespace

void AppendKeepingSpare(std::string& out, std::string_view data) {
  const size_t need = out.size() + data.size() + kBodySpare;
  if (out.capacity() < need) out.reserve(std::max(need, out.capacity() * 2));
  out.append(data);
}

struct BodyDecoder::State {
  ContentCoding coding;
  z_stream z{};
  bool started = false;  // inflateInit2 ran
  bool ended = false;    // the last stream ended cleanly
  bool seen_data = false;
  std::string pending;   // a deflate body's first byte, until the second tells its wrapping

  ~State() {
    if (started) inflateEnd(&z);
  }

  void Start(int window_bits) {
    if (inflateInit2(&z, window_bits) != Z_OK) throw IOException("The decompressor could not start.");
    started = true;
  }

  // A zlib header: compression method 8 and a check value divisible by 31.
  static bool IsZlibHeader(unsigned char cmf, unsigned char flg) {
    return (cmf & 0x0F) == 8 && ((cmf << 8) | flg) % 31 == 0;
  }
};

BodyDecoder::BodyDecoder(ContentCoding coding) : state_(std::make_unique<State>()) { state_->coding = coding; }

BodyDecoder::~BodyDecoder() = default;

bool BodyDecoder::Feed(std::string_view data, std::string& out, size_t limit) {
  State& s = *state_;
  if (data.empty()) return true;
  s.seen_data = true;
  if (!s.started) {
    if (s.coding == ContentCoding::Gzip) {
      s.Start(16 + MAX_WBITS);
    } else {
      // Raw deflate, as some servers send it, unless the first two bytes are a zlib header.
      s.pending.append(data);
      if (s.pending.size() < 2) return true;
      bool zlib = State::IsZlibHeader(static_cast<unsigned char>(s.pending[0]),
                                      static_cast<unsigned char>(s.pending[1]));
      s.Start(zlib ? MAX_WBITS : -MAX_WBITS);
      std::string first = std::move(s.pending);
      s.pending.clear();
      return Feed(first, out, limit);
    }
  }
  if (s.ended) {
    if (s.coding == ContentCoding::Deflate) return true;  // bytes after the stream are ignored
    inflateReset(&s.z);  // the next member of a multi-member gzip body
    s.ended = false;
  }
  s.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  s.z.avail_in = static_cast<uInt>(data.size());
  char buffer[16384];
  for (;;) {
    s.z.next_out = reinterpret_cast<Bytef*>(buffer);
    s.z.avail_out = sizeof buffer;
    int rc = inflate(&s.z, Z_NO_FLUSH);
    size_t produced = sizeof buffer - s.z.avail_out;
    size_t room = limit > out.size() ? limit - out.size() : 0;
    if (produced > room) {
      AppendKeepingSpare(out, std::string_view(buffer, room));
      return false;
    }
    AppendKeepingSpare(out, std::string_view(buffer, produced));
    if (rc == Z_STREAM_END) {
      s.ended = true;
      if (s.z.avail_in == 0 || s.coding == ContentCoding::Deflate) return true;
      inflateReset(&s.z);  // the next member, in this same piece
      s.ended = false;
    } else if (rc == Z_OK || (rc == Z_BUF_ERROR && s.z.avail_in == 0)) {
      // Done with this piece once the input is used up and the output did not fill up.
      if (s.z.avail_in == 0 && (rc == Z_BUF_ERROR || s.z.avail_out > 0)) return true;
    } else {
      ThrowInvalid(s.coding);
    }
  }
}

void BodyDecoder::Finish() {
  State& s = *state_;
  if (!s.seen_data) return;
  if (!s.started || !s.ended) ThrowInvalid(s.coding);
}

namespace {

std::string DecodeWhole(ContentCoding coding, std::string_view data) {
  if (data.empty()) ThrowInvalid(coding);
  BodyDecoder decoder(coding);
  std::string out;
  decoder.Feed(data, out, std::numeric_limits<size_t>::max());
  decoder.Finish();
  return out;
}

}  // namespace

std::string GzipDecompress(std::string_view data) { return DecodeWhole(ContentCoding::Gzip, data); }

std::string DeflateDecompress(std::string_view data) { return DecodeWhole(ContentCoding::Deflate, data); }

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
