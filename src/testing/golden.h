// A screen held against its golden text outline, for tests: the file <folder>/<name>.txt holds
// what the screen showed when it was last looked at by a person. KORVANE_UPDATE_GOLDEN=1 writes
// the files instead of comparing (after a deliberate change of the screen).
//
//   ExpectGolden(GOLDEN_DIR, "login_view", Platform::UI::Outline(*window));
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <string>

#include "platform/base/files.h"

namespace Platform::Testing {

inline void ExpectGolden(const std::string& folder, const std::string& name, const std::string& shown) {
  const std::string path = folder + "/" + name + ".txt";
  if (std::getenv("KORVANE_UPDATE_GOLDEN")) {
    Platform::Files::WriteAtomic(path, shown);
    return;
  }
  std::string golden;
  try {
    golden = Platform::Files::ReadAll(path);
  } catch (const std::exception&) {
    // A missing file compares as empty: the difference shows the whole screen.
  }
  EXPECT_EQ(shown, golden) << "the screen differs from " << path << " (KORVANE_UPDATE_GOLDEN=1 writes it)";
}

}  // namespace Platform::Testing
