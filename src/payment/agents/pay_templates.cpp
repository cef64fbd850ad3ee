/*
 * Registers the pay panels' UI assets on the first load and then answers each request from the UI
 * resources.
 */
#include "payment/agents/pay_templates.h"

#include <mutex>

#include "agent_hub/screen_adapt/screen_adapt_component.h"
#include "platform/ui/sprite_atlas.h"

namespace Halvern::Agent::detail {

std::shared_ptr<const Platform::UI::Template> LoadPayTemplate(std::string_view path) {
  static std::once_flag once;
  // Registration has to come before the first Load, which looks the path up; call_once keeps later
  // calls from repeating it.
  std::call_once(once, [] {
    RegisterPayPanelTemplates();
    Platform::UI::ComponentTypes::Register<ScreenAdaptComponent>("ScreenAdaptComponent");
    Platform::UI::SpriteAtlases::AddBuiltIn("ArtAsset/Atlas/PayWayAtlas",
                                            {"icon_ali", "icon_wx", "icon_wx_pub_qr", "icon_qq"});
  });
  return Platform::UI::Resources::Load(path);
}

}  // namespace Halvern::Agent::detail
