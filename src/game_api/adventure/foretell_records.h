// The records of the "Foretell" area: the foretell event of a map block, on the explore map
// when IsExploreBlock is true.
#pragma once

#include "records/explore_map.h"

namespace Korvane::Services::Emberwake {

struct InitForetellArg {
  int32_t BlockIdx = 0;
  bool IsExploreBlock = false;
};
JSON_RECORD_DECLARE(InitForetellArg);

struct InitForetellReply {
  std::optional<Emberwake::ForetellInfo> ForetellInfo{};
};
JSON_RECORD_DECLARE(InitForetellReply);

struct RefreshForetellOptionArg {
  int32_t BlockIdx = 0;
  int32_t OptionIdx = 0;
  bool IsExploreBlock = false;
};
JSON_RECORD_DECLARE(RefreshForetellOptionArg);

struct RefreshForetellOptionReply {
  std::optional<Emberwake::ForetellInfo> ForetellInfo{};
};
JSON_RECORD_DECLARE(RefreshForetellOptionReply);

struct ChooseForetellArg {
  int32_t BlockIdx = 0;
  List<int32_t> SelectedIndices{};
  bool IsExploreBlock = false;
};
JSON_RECORD_DECLARE(ChooseForetellArg);

// "selectedIDs": only the first letter is lowered.
struct ChooseForetellReply {
  List<std::string> SelectedIDs{};
};
JSON_RECORD_DECLARE(ChooseForetellReply);

}  // namespace Korvane::Services::Emberwake
