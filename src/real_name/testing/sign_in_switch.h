// What happens to player A's sign-in while one of A's answers is held, for the rows of the
// sign-in tests: nothing (the control row), A signs out, or A signs out and B signs in.
#pragma once

namespace Korvane::RealName::Testing {

enum class Switch { None, SignOut, SignOutAndB };

inline const char* Describe(Switch change) {
  switch (change) {
    case Switch::None: return "nothing switches";
    case Switch::SignOut: return "A signs out";
    case Switch::SignOutAndB: return "A signs out and B signs in";
  }
  return "";
}

}  // namespace Korvane::RealName::Testing
