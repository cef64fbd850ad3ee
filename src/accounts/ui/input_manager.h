// The input manager's scene singleton: it holds nothing of its own; the host may find it under
// "(singleton) Halvern.Util.UI.InputManager".
#pragma once

#include "agent_hub/util/singleton.h"

namespace Halvern::Util::UI {

class InputManager : public Halvern::Singleton<InputManager> {};

}  // namespace Halvern::Util::UI
