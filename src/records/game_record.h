// The game backend's records (namespace Korvane::Services::Emberwake): plain structs whose
// members start at zero, false or absent, declared in a header with JSON_RECORD_DECLARE and
// listed once, in table order, in the area's .cpp file with GAME_RECORD_DEFINE.
//
// JSON rules of the GAME_RECORD family (the codec, platform/json, applies them):
//   names        the member name with its first letter lower-cased ("IDs" -> "iDs"); matched
//                exactly on reading, else ignoring ASCII letter case; unknown members skipped
//   int, float, bool, enumerations, Guid, DateTime
//                value members: always written, JSON null fails the whole body; an int reads a
//                number or a decimal string, out of its 32-bit range it fails; enumerations
//                travel as integers and keep integers that name no member
//   Text, List<>, Map<>, nested records (std::optional)
//                reference members: left out when absent, null reads as absent; a present
//                empty one is written ("", [], {})
//   elements     null in a list or map of texts, records, lists or maps is an absent element
//                (written back as null); in one of value kinds it fails the body
//   IntMap       the integer-keyed map: an object whose member names are the keys' decimal
//                text; a name that is no 32-bit integer fails the body
// Maps keep the document's member order and look keys up by hash. A body that fails to
// decode hands out no record.
//
// The configuration document and its table rows (GAME_CONFIG_RECORD_DEFINE) follow the same
// rules with member names unchanged; a table is a Map<RowEntry>, so a null row is an absent
// row and rows are found by key with find().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/date_time.h"
#include "platform/base/guid.h"
#include "platform/json/enum_names.h"
#include "platform/json/ordered_map.h"
#include "platform/json/record_fwd.h"

namespace Korvane::Services::Emberwake {

namespace detail {
// How an element of a list or a value of a map is held: value kinds as they are, reference
// kinds nullable, since a null element is an absent one.
template <typename T>
struct ElementOf {
  using type = std::optional<T>;
};
template <typename T>
struct ElementOf<std::optional<T>> {
  using type = std::optional<T>;
};
template <typename T>
  requires(std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, Platform::Guid> ||
           std::is_same_v<T, Platform::DateTime>)
struct ElementOf<T> {
  using type = T;
};
}  // namespace detail

using Text = std::optional<std::string>;
// List<int32_t>, List<std::string>, List<Role>, List<List<std::string>>, List<Map<int32_t>>.
template <typename T>
using List = std::optional<std::vector<typename detail::ElementOf<T>::type>>;
// A map keyed by text: Map<int32_t>, Map<Achievement>, Map<List<ExoticProduct>>.
template <typename T>
using Map = std::optional<Platform::OrderedMap<std::string, typename detail::ElementOf<T>::type>>;
// The map keyed by 32-bit integers.
using IntMap = std::optional<Platform::OrderedMap<int32_t, int32_t>>;

}  // namespace Korvane::Services::Emberwake
