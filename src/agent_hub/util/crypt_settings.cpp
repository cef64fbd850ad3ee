/*
 * Registers five settings on first use and reads them back through Platform::Settings at each
 * call, keeping no copy of its own. Each reader reaches Define directly or through another reader,
 * so callers need no set-up step. DistroKey and PendingOrderKey pass a stored text and the mask
 * through XorCrypt::Decrypt.
 */
#include "agent_hub/util/crypt_settings.h"

#include <mutex>

#include "agent_hub/util/xor_crypt.h"
#include "platform/base/settings.h"

namespace Halvern {

void CryptSettings::Define() {
  static std::once_flag once;
  // Concurrent first callers wait here until the lambda has finished, so none reaches Get with its
  // key still undefined.
  std::call_once(once, [] {
    Platform::Settings::Define(std::string(kMaskKey), "Qm7&zR2!");
    Platform::Settings::Define(std::string(kScrambledIvKey), "?:YG2+");
    Platform::Settings::Define(std::string(kScrambledDistroKeyKey), "2/FjX?");
    Platform::Settings::Define(std::string(kProjectKeyKey), "Kz7mQ2vX9pLw4R");
    Platform::Settings::Define(std::string(kScrambledPendingOrderKeyKey), ">/RG_7");
  });
}

std::string CryptSettings::Mask() {
  Define();
  return Platform::Settings::Get(kMaskKey);
}

std::string CryptSettings::ScrambledIv() {
  Define();
  return Platform::Settings::Get(kScrambledIvKey);
}

std::string CryptSettings::ScrambledDistroKey() {
  Define();
  return Platform::Settings::Get(kScrambledDistroKeyKey);
}

std::string CryptSettings::DistroKey() { return XorCrypt::Decrypt(ScrambledDistroKey(), Mask()); }

std::string CryptSettings::PendingOrderKey() {
  Define();
  return XorCrypt::Decrypt(Platform::Settings::Get(kScrambledPendingOrderKeyKey), Mask());
}

std::string CryptSettings::ProjectKey() {
  Define();
  return Platform::Settings::Get(kProjectKeyKey);
}

}  // namespace Halvern
