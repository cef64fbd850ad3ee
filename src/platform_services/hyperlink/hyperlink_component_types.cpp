/*
 * Lets templates create the two link texts by name, each with a factory of its own and a copy of
 * the properties registered for "Text".
 */
#include "platform_services/hyperlink/hyperlink_component_types.h"

#include "platform/ui/templates.h"
#include "platform_services/hyperlink/hyper_link_tmp.h"
#include "platform_services/hyperlink/korvane_hyperlink_text.h"

namespace Korvane::Utils::TMPExtension {
namespace {

template <typename T>
void RegisterAsText(const char* name) {
  using Platform::UI::ComponentTypes;
  // If "Text" is not registered yet, the new type keeps its default properties, and the single
  // registration below never fills them in later.
  const ComponentTypes::Type* text = ComponentTypes::Find("Text");
  ComponentTypes::Type type;
  type.add = [](Platform::SceneObject& object) -> std::shared_ptr<Platform::Component> {
    return object.AddComponent<T>();
  };
  // The text's setters take the component as a text, which these are.
  if (text) type.properties = text->properties;
  ComponentTypes::Register(name, std::move(type));
}

}  // namespace

void RegisterHyperlinkComponentTypes() {
  static const bool registered = [] {
    RegisterAsText<KorvaneHyperlinkText>("KorvaneHyperlinkText");
    RegisterAsText<HyperLinkTMP>("HyperLinkTMP");
    return true;
  }();
  (void)registered;
}

}  // namespace Korvane::Utils::TMPExtension
