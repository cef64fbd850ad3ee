/*
 * Turns each developer operation into one Post<bool> under the "Test" area, the operation's name
 * forming the rest of the route, as in "/Test/FillRunes". Only the input-field change and the item
 * addition send a record. No method here looks at the answer or keeps state between calls.
 */
#include "game_api/player/test_client.h"

namespace Korvane::Services::Emberwake {

// A plain function, not a coroutine: it hands back the task that Post made, so a failure surfaces
// where the caller awaits it.
Platform::Task<bool> TestClient::InputFieldChangeAsync(const InputFieldChangeArg& body,
                                                       Platform::CancellationToken ct) {
  return Post<bool>("Test", "InputFieldChange", body, ct);
}

// Without a body the call picks the Post overload that takes only area, operation and token.
Platform::Task<bool> TestClient::UnlockMapsAsync(Platform::CancellationToken ct) {
  return Post<bool>("Test", "UnlockMaps", ct);
}

Platform::Task<bool> TestClient::AddItemAsync(const AddItemArg& body, Platform::CancellationToken ct) {
  return Post<bool>("Test", "AddItem", body, ct);
}

Platform::Task<bool> TestClient::FillCurrencyAsync(Platform::CancellationToken ct) {
  return Post<bool>("Test", "FillCurrency", ct);
}

Platform::Task<bool> TestClient::FillRolesAsync(Platform::CancellationToken ct) {
  return Post<bool>("Test", "FillRoles", ct);
}

Platform::Task<bool> TestClient::FillEquipsAsync(Platform::CancellationToken ct) {
  return Post<bool>("Test", "FillEquips", ct);
}

Platform::Task<bool> TestClient::FillRunesAsync(Platform::CancellationToken ct) {
  return Post<bool>("Test", "FillRunes", ct);
}

Platform::Task<bool> TestClient::FillChestsAsync(Platform::CancellationToken ct) {
  return Post<bool>("Test", "FillChests", ct);
}

Platform::Task<bool> TestClient::FillIngredientsAsync(Platform::CancellationToken ct) {
  return Post<bool>("Test", "FillIngredients", ct);
}

Platform::Task<bool> TestClient::FillSpecialItemsAsync(Platform::CancellationToken ct) {
  return Post<bool>("Test", "FillSpecialItems", ct);
}

}  // namespace Korvane::Services::Emberwake
