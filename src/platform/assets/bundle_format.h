// The bundle file: the container in which a package ships its assets. A file holds a number of
// leading bytes that are no part of the bundle (the build decides how many; the app skips
// them), then:
//
//   "KVBUNDL1"                         8 bytes
//   entry count                        uint32, little-endian
//   per entry: location length         uint16
//              location                UTF-8 ("Assets/Scenes/SablewickStartScene")
//              kind                    uint8 (AssetKind)
//              data length             uint64
//              data
//
// Nothing may follow the last entry. Reading checks every length against the bytes present, so
// a damaged file is a FormatException, never a read past its end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Assets {

enum class AssetKind : uint8_t {
  // Bytes handed out as they are.
  Raw = 0,
  // A scene description (a UI template text) that the engine builds when the scene loads.
  Scene = 1,
};

struct BundleEntry {
  std::string location{};
  AssetKind kind = AssetKind::Raw;
  std::string data{};
};

// The file's bytes: leading, then the container.
std::string WriteBundle(const std::vector<BundleEntry>& entries, std::string_view leading = {});
// The entries of the container that starts at offset.
std::vector<BundleEntry> ReadBundle(std::string_view file, uint64_t offset);

}  // namespace Platform::Assets
