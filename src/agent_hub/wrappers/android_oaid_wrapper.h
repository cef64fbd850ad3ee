// Reads the Android advertising identifier (OAID) through the maker's Java wrapper class, for
// builds whose engine-side SDK list holds AndroidOAID. Started at most once per process, from the
// ad-mediation start.
#pragma once

#include <optional>
#include <string>

#include "agent_hub/config/config_enums.h"

namespace Halvern {

class AndroidOAIDWrapper {
 public:
  static constexpr Config::UnitySdkType SdkType = Config::UnitySdkType::AndroidOAID;
  static constexpr const char* kJavaClass = "com.korvane.sdk.wrapper.AndroidOAIDWrapper";

  // The build lists the wrapper (asked at every read).
  static bool Enable();
  static bool Inited();
  static bool Ready() { return Enable() && Inited(); }

  // Once per process, whatever the outcome: the Java class's static "DoInit" with the activity's
  // application context ("AndroidOAID Wrapper Init End"). Failures are logged, never raised.
  static void Init();
  // The class's static "getOAID". None, logged, when not Ready ("AndroidOAID Wrapper Not Init ")
  // or when the Java class is missing ("当前平台不支持获取OAID").
  static std::optional<std::string> GetOAID();

  // Back to the state before the first Init. The process-state reset runs it.
  static void Reset();
};

}  // namespace Halvern
