#include "platform/assets/bundle_format.h"

#include <set>

#include "platform/base/errors.h"

namespace Platform::Assets {
namespace {

constexpr std::string_view kMagic = "KVBUNDL1";

void PutLittle(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

class Reader {
 public:
  Reader(std::string_view data, size_t at) : data_(data), at_(at) {}
  uint64_t Little(int bytes) {
    Need(static_cast<uint64_t>(bytes));
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(static_cast<unsigned char>(data_[at_ + i])) << (8 * i);
    at_ += static_cast<size_t>(bytes);
    return value;
  }
  std::string_view Take(uint64_t n) {
    Need(n);
    std::string_view out = data_.substr(at_, static_cast<size_t>(n));
    at_ += static_cast<size_t>(n);
    return out;
  }
  bool AtEnd() const { return at_ == data_.size(); }

 private:
  void Need(uint64_t n) const {
    if (n > data_.size() - at_) throw FormatException("The bundle is truncated.");
  }
  std::string_view data_;
  size_t at_;
};

}  // namespace

std::string WriteBundle(const std::vector<BundleEntry>& entries, std::string_view leading) {
  std::string out(leading);
  out += kMagic;
  PutLittle(out, entries.size(), 4);
  for (const auto& entry : entries) {
    if (entry.location.empty() || entry.location.size() > 0xffff)
      throw ArgumentException("A bundle entry needs a location of 1 to 65535 bytes.", "entries");
    PutLittle(out, entry.location.size(), 2);
    out += entry.location;
    out.push_back(static_cast<char>(entry.kind));
    PutLittle(out, entry.data.size(), 8);
    out += entry.data;
  }
  return out;
}

std::vector<BundleEntry> ReadBundle(std::string_view file, uint64_t offset) {
  if (offset > file.size()) throw FormatException("The bundle file is shorter than its leading bytes.");
  Reader reader(file, static_cast<size_t>(offset));
  if (reader.Take(kMagic.size()) != kMagic) throw FormatException("The file is not a bundle.");
  uint64_t count = reader.Little(4);
  std::vector<BundleEntry> entries;
  std::set<std::string, std::less<>> seen;
  for (uint64_t i = 0; i < count; ++i) {
    BundleEntry entry;
    entry.location = std::string(reader.Take(reader.Little(2)));
    uint64_t kind = reader.Little(1);
    if (kind > static_cast<uint64_t>(AssetKind::Scene)) throw FormatException("A bundle entry has an unknown kind.");
    entry.kind = static_cast<AssetKind>(kind);
    entry.data = std::string(reader.Take(reader.Little(8)));
    if (entry.location.empty() || !seen.insert(entry.location).second)
      throw FormatException("A bundle entry's location is empty or repeated.");
    entries.push_back(std::move(entry));
  }
  if (!reader.AtEnd()) throw FormatException("The bundle has bytes after its last entry.");
  return entries;
}

}  // namespace Platform::Assets
