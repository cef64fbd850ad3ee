// The game backend's developer area "Test": setting levels and stars, unlocking maps, adding an
// item and filling the player's currency, roles, equipment, runes, chests, ingredients and
// special items. Every operation answers a bare boolean. The client gates nothing: whether a
// request has an effect is the backend's decision alone.
//
//   bool added = co_await test.AddItemAsync({.Input = "item_1", .Num = 10});
//   co_await test.FillCurrencyAsync();
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/player/test_records.h"

namespace Korvane::Services::Emberwake {

class TestClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<bool> InputFieldChangeAsync(const InputFieldChangeArg& body,
                                                     Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> UnlockMapsAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> AddItemAsync(const AddItemArg& body, Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> FillCurrencyAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> FillRolesAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> FillEquipsAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> FillRunesAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> FillChestsAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> FillIngredientsAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> FillSpecialItemsAsync(Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
