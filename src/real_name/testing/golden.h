// Screens held against golden text outlines in src/real_name/golden/<name>.txt, for tests;
// KORVANE_UPDATE_GOLDEN=1 writes the shown outline instead.
//
//   ExpectGolden("anti_addiction_notice", Platform::UI::Outline(*view->Object()));
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <string>

#include "platform/base/files.h"

namespace Korvane::RealName::Testing {

inline void ExpectGolden(const std::string& name, const std::string& shown) {
  const std::string path = std::string(REAL_NAME_GOLDEN_DIR) + "/" + name + ".txt";
  if (std::getenv("KORVANE_UPDATE_GOLDEN")) {
    Platform::Files::WriteAtomic(path, shown);
    return;
  }
  std::string golden;
  try {
    golden = Platform::Files::ReadAll(path);
  } catch (const std::exception&) {
  }
  EXPECT_EQ(shown, golden) << "the screen differs from " << path << " (KORVANE_UPDATE_GOLDEN=1 writes it)";
}

}  // namespace Korvane::RealName::Testing
