// Internal to the UI library: the layer's own component types in the template registry.
#pragma once

namespace Platform::UI::detail {
void RegisterBuiltInComponents();
}
