// gzip and deflate bodies. The HTTP layer decodes replies as they arrive (BodyDecoder), so its
// size limit counts decoded bytes; callers that compress request bodies themselves use the
// one-shot helpers.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Platform::Http {

enum class ContentCoding { Gzip, Deflate };

// Capacity kept beyond the end of every body received or decoded here, so a reader that reads
// ahead of its end (the JSON reader) reads it where it lies.
inline constexpr size_t kBodySpare = 64;
// Appends data to out, keeping kBodySpare bytes of capacity beyond the new end; grows
// geometrically, as append does.
void AppendKeepingSpare(std::string& out, std::string_view data);

// Decodes one body piece by piece.
class BodyDecoder {
 public:
  explicit BodyDecoder(ContentCoding coding);
  ~BodyDecoder();
  BodyDecoder(const BodyDecoder&) = delete;
  BodyDecoder& operator=(const BodyDecoder&) = delete;

  // Appends what data decodes to out (AppendKeepingSpare). False, with out holding at most limit bytes, as soon as
  // the decoded body would pass limit. IOException for data that is not of the coding.
  bool Feed(std::string_view data, std::string& out, size_t limit);
  // IOException when the body stopped inside a stream. A body with no bytes at all is empty.
  void Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Decodes a gzip stream (one or more members). IOException when the data is not valid gzip.
std::string GzipDecompress(std::string_view data);
// Decodes an HTTP "deflate" body: zlib-wrapped, or raw deflate as some servers send it.
std::string DeflateDecompress(std::string_view data);
// gzip at a zlib level: 1 fastest to 9 smallest, -1 zlib's default.
std::string GzipCompress(std::string_view data, int level = -1);

}  // namespace Platform::Http
