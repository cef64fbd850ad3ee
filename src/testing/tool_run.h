// Runs a built program as a person would, for the tests of the tools: its standard output and
// error captured in files of a folder.
//
//   ToolRun run = RunTool(DISTRO_CONFIG_TOOL, dir, {"encrypt", in, out});
//   ASSERT_EQ(run.exit_code, 0) << run.err;
#pragma once

#include <string>
#include <vector>

namespace Platform::Testing {

struct ToolRun {
  // The exit code; -1 when the program could not start or did not exit normally.
  int exit_code = -1;
  std::string out;
  std::string err;
};

ToolRun RunTool(const std::string& program, const std::string& dir, std::vector<std::string> args);

}  // namespace Platform::Testing
