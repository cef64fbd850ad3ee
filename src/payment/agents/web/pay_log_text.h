// Texts of the web and aggregated pay agents' log lines.
#pragma once

#include <string>
#include <string_view>

#include "agent_hub/agents/pay_records.h"

namespace Halvern::Agent {

// The pay type's member name ("PayerMax"); its number when it names none.
std::string PayTypeName(SkuPayType payType);

// text for a log line: the members "purchaseToken" and "receipt" of a JSON text left out at any
// depth, and the query and fragment of every http(s) URL cut off (a pay page's query may carry
// its session). Text that is not JSON only loses the URL queries.
std::string WithoutSecrets(std::string_view text);

}  // namespace Halvern::Agent
