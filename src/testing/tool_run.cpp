/*
 * Starts a program, waits for it to end, and returns its exit code with the two output files read
 * back as text.
 */
#include "testing/tool_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/base/files.h"

extern char** environ;

namespace Platform::Testing {

ToolRun RunTool(const std::string& program, const std::string& dir, std::vector<std::string> args) {
  args.insert(args.begin(), program);
  // posix_spawn wants an array of mutable pointers ended by a null. They point into the strings of
  // args, so args must not change after this loop.
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::string out_path = dir + "/tool.out", err_path = dir + "/tool.err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  ToolRun run;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "could not start " << program;
    return run;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // An exit with code 3 gives 3. An end by signal gives -1, as WEXITSTATUS has a meaning only
  // after a normal exit.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = Files::ReadAll(out_path);
  run.err = Files::ReadAll(err_path);
  return run;
}

}  // namespace Platform::Testing
