// Internal to the UI library: the layer's own component types in the template registry and
// in the copy registry.
#pragma once

namespace Platform::UI::detail {
void RegisterBuiltInComponents();
void RegisterBuiltInCopies();
}
