// Feeds arbitrary bytes to the record codec as one nested record. Decoding must either give a
// record or throw one of the two JSON errors; a decoded record must write and read back to
// itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json.h"
#include "platform/json/record.h"

namespace Fuzz {

enum class Kind : int32_t { Start = 0, End = 1, None = -1 };
JSON_ENUM(Kind, Start, End, None);

struct Item {
  std::optional<std::vector<int32_t>> IDs{};
  int32_t Num = 0;
  int64_t Big = 0;
  bool operator==(const Item&) const = default;
};
GAME_RECORD(Item, IDs, Num, Big);

struct Node {
  Kind Type = Kind::Start;
  std::optional<std::string> Name{};
  double Weight = 0;
  bool Flag = false;
  uint8_t Small = 0;
  std::optional<std::vector<std::optional<std::string>>> Tags{};
  std::optional<std::vector<std::optional<Item>>> Items{};
  std::optional<std::map<int32_t, int32_t>> Extra{};
  std::optional<std::map<Kind, std::optional<Item>>> ByKind{};
  std::optional<std::map<std::string, std::vector<int64_t>>> Lists{};
  std::optional<Item> Main{};
  bool operator==(const Node&) const = default;
};
GAME_RECORD(Node, Type, Name, Weight, Flag, Small, Tags, Items, Extra, ByKind, Lists, (Main, Name("main_item")));

}  // namespace Fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Fuzz::Node node;
  try {
    node = Platform::Json::Parse<Fuzz::Node>(text);
  } catch (const Platform::JsonReaderException&) {
    return 0;
  } catch (const Platform::JsonSerializationException&) {
    return 0;
  }
  // NaN never equals itself; the round trip is checked on the text then.
  std::string written = Platform::Json::Write(node);
  Fuzz::Node again = Platform::Json::Parse<Fuzz::Node>(written);
  if (Platform::Json::Write(again) != written) std::abort();
  if (node.Weight == node.Weight && !(again == node)) std::abort();
  return 0;
}
