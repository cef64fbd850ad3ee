// Put on the SDK canvas: keeps it across scene loads and takes it down when the app quits.
#pragma once

#include "platform/engine/scene_object.h"

namespace Halvern {

class SDKUIManager : public Platform::Component {
 public:
  void OnQuit() override;

 protected:
  void OnCreate() override;
};

}  // namespace Halvern
