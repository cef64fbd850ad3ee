// Texts of the pay agents' log lines.
#pragma once

#include <string>
#include <string_view>

#include "agent_hub/agents/pay_records.h"

namespace Halvern::Agent {

// The pay type's member name ("PayerMax"); its number when it names none.
std::string PayTypeName(SkuPayType payType);

// text for a log line, without the secrets pay texts carry:
// - JSON: every member whose name holds "token", "receipt" or "password", in any letter case
//   ("purchaseToken", "receiptData", "userPassword"), is left out at any depth, also inside
//   string members whose text is JSON or ';'-joined in its turn (a channel's extra);
// - a ';'-joined pay callback ("orderId;productId;extra"): the first two parts stay (but a
//   secret "name=value" part, whose value becomes "***"), the extra (the rest, ';' and all) is
//   redacted as JSON when it is JSON and is "***" otherwise (a channel's extra may be its token);
// - a text that looks like JSON (a byte-order mark, a brace or a quote, a leading '[') but does
//   not read as an object or array, cut off or with text after it, is only "(not JSON, <its
//   length> bytes)": no member of it can be told from a secret;
// - every URL loses its user-info, and every http(s) URL its query and fragment (a pay page's
//   query may carry its session).
// Other text stays as it is.
std::string WithoutSecrets(std::string_view text);

// url without the user-info of its authority ("https://user:pw@pay.example/p" ->
// "https://pay.example/p"): what may be opened or logged of an address from outside.
std::string WithoutUserInfo(std::string_view url);

}  // namespace Halvern::Agent
