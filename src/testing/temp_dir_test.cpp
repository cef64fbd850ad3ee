/*
 * Checks that a TempDir's folder is gone after a normal scope end, an exception, a failed
 * assertion, exit() and std::terminate, and that a forked child spares its parent's folder. The
 * endings that finish a whole process run in a forked child, which sends its folder's path back
 * through a pipe so that the parent can look for the folder once the child has ended. The last
 * test checks that folders are distinct, empty and open to their owner alone.
 */
#include "testing/temp_dir.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform::Testing {
namespace {

namespace fs = std::filesystem;

// A global, because the statement given to EXPECT_FATAL_FAILURE cannot use the test's local
// variables.
std::string failed_in;

void FailsWithAFolder() {
  TempDir dir;
  failed_in = dir.Path();
  ASSERT_TRUE(false) << "the assertion that ends the test";
}

TEST(TempDir, EveryWayOutOfTheTestRemovesTheFolder) {
  std::string path;
  {
    TempDir dir;
    path = dir.Path();
    std::filesystem::create_directories(dir / "a/b");
    std::FILE* file = std::fopen((dir / "a/b/c.txt").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }
  EXPECT_FALSE(fs::exists(path)) << "normal end";

  EXPECT_THROW(
      {
        TempDir dir;
        path = dir.Path();
        throw std::runtime_error("thrown through the fixture");
      },
      std::runtime_error);
  EXPECT_FALSE(fs::exists(path)) << "exception";

  EXPECT_FATAL_FAILURE(FailsWithAFolder(), "the assertion that ends the test");
  ASSERT_FALSE(failed_in.empty());
  EXPECT_FALSE(fs::exists(failed_in)) << "failed assertion";
}

// The folder a TempDir made in a forked child before ending it with end.
std::string FolderOfAChildThat(const std::function<void()>& end) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    TempDir dir;
    const std::string& path = dir.Path();
    if (::write(pipe_fds[1], path.data(), path.size()) != static_cast<ssize_t>(path.size())) ::_exit(2);
    ::close(pipe_fds[1]);
    end();
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  // The read loop ends when the child's end of the pipe is closed; waitpid then holds the caller
  // back until the child's exit steps have run, so the folder is not looked for too early.
  std::string path;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) path.append(buffer, static_cast<size_t>(n));
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return path;
}

TEST(TempDir, AProcessEndingThroughExitOrTerminateTakesItsFoldersWithIt) {
  const struct {
    const char* name;
    std::function<void()> end;
  } rows[] = {
      {"exit()", [] { std::exit(3); }},
      // What an exception nobody catches comes to.
      {"std::terminate", [] { std::terminate(); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = FolderOfAChildThat(row.end);
    // An empty path, as after a failed pipe, would pass the exists check below without proving
    // anything; the prefix rules it out.
    ASSERT_TRUE(path.starts_with((fs::temp_directory_path() / "korvane-test-").string())) << path;
    EXPECT_FALSE(fs::exists(path));
  }
}

TEST(TempDir, AForkedChildLeavesItsParentsFolderAlone) {
  for (bool exits : {false, true}) {
    SCOPED_TRACE(exits ? "the child calls exit()" : "the child leaves the folder's scope");
    std::string path;
    pid_t child = -1;
    {
      TempDir dir;
      path = dir.Path();
      child = ::fork();
      if (child == 0 && exits) std::exit(0);
      if (child > 0) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(fs::exists(path));
      }
    }
    // The child that left the scope has run ~TempDir by now; _exit keeps it from going on with the
    // rest of the test program.
    if (child == 0) ::_exit(0);
    EXPECT_FALSE(fs::exists(path)) << "the parent removes its own";
  }
}

TEST(TempDir, EachFolderIsNewEmptyAndPrivate) {
  // Held until the test ends, so the 20 folders exist side by side and their names must differ.
  std::vector<std::unique_ptr<TempDir>> dirs;
  std::set<std::string> paths;
  for (int i = 0; i < 20; ++i) {
    dirs.push_back(std::make_unique<TempDir>());
    const std::string& path = dirs.back()->Path();
    EXPECT_TRUE(paths.insert(path).second) << path;
    EXPECT_TRUE(fs::is_empty(path)) << path;
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << path;
  }
}

}  // namespace
}  // namespace Platform::Testing
