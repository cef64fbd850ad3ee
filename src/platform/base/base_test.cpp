/*
 * Checks the text, error, event, log, clock, file, settings and process-state helpers through
 * their public calls. The tests that touch the disk work in a Testing::TempDir, and some use child
 * processes or several threads to interrupt or crowd the writers. The settings and process-state
 * tests change tables shared by the whole process, so they use names of their own and undo what
 * could affect later tests.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/clock.h"
#include "platform/base/errors.h"
#include "platform/base/process_state.h"
#include "platform/base/event.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/base/text.h"
#include "testing/log_capture.h"
#include "testing/temp_dir.h"

namespace Platform {
namespace {

TEST(Text, Utf16LengthAndPrefixNeverSplitASurrogatePair) {
  // The five characters take 1, 2, 3, 4 and 1 bytes in UTF-8 but 1, 1, 1, 2 and 1 units in UTF-16,
  // which gives the length of 6.
  const std::string text = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z";  // a é 中 😀 z
  EXPECT_EQ(Text::Utf16Length(text), 6u);
  EXPECT_EQ(Text::Utf16Prefix(text, 3), "a\xC3\xA9\xE4\xB8\xAD");
  EXPECT_EQ(Text::Utf16Prefix(text, 4), "a\xC3\xA9\xE4\xB8\xAD");  // 😀 needs two units
  EXPECT_EQ(Text::Utf16Prefix(text, 5), "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
  EXPECT_EQ(Text::Utf16Prefix(text, 100), text);
  // Broken sequences count a unit per byte and are never merged with what follows.
  EXPECT_EQ(Text::Utf16Length("\xF0\x9F" "a"), 3u);
  EXPECT_EQ(Text::Utf16Length("\xED\xA0\x80"), 3u);  // an encoded surrogate is not valid UTF-8
}

TEST(Text, Utf16BytesBecomeUtf8) {
  using std::string_literals::operator""s;
  // The s suffix matters: the input holds zero bytes, at which a plain C string would end. With
  // false the low byte comes first, so 3D D8 00 DE reads as D83D DE00, the pair for U+1F600; the
  // next line gives the same text with the high byte first.
  EXPECT_EQ(Text::Utf16ToUtf8("{\0\xE9\0\x3D\xD8\x00\xDE}\0"s, false), "{\u00e9\U0001F600}");
  EXPECT_EQ(Text::Utf16ToUtf8("\0{\0\xE9\xD8\x3D\xDE\x00\0}"s, true), "{\u00e9\U0001F600}");
  // Unpaired halves and a lone last byte are replaced, not dropped.
  EXPECT_EQ(Text::Utf16ToUtf8("\x00\xDC\x41\x00\x00\xD8\x41\x00\x42"s, false), "\uFFFDA\uFFFDA\uFFFD");
}

TEST(Text, FormatIndexedAndSplit) {
  EXPECT_EQ(Text::FormatIndexed("Create Agent {0} : {1}", {"A", "A_0"}), "Create Agent A : A_0");
  // Only an index that has an argument is replaced. {x} is no number and {5} is past the two
  // arguments, so both stay as written.
  EXPECT_EQ(Text::FormatIndexed("{1}{x}{5}", {"a", "b"}), "b{x}{5}");
  EXPECT_EQ(Text::Split("a;;b", ";"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(Text::Trim("  x y \n"), "x y");
}

TEST(Text, PercentEncodeKeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(Text::PercentEncode("a-Z.0_~"), "a-Z.0_~");
  EXPECT_EQ(Text::PercentEncode("a b&c=d#e/f?g%"), "a%20b%26c%3Dd%23e%2Ff%3Fg%25");
  EXPECT_EQ(Text::PercentEncode("\xE4\xB8\xAD"), "%E4%B8%AD");  // 中 as its UTF-8 bytes
  // Lower-case hex digits are accepted, a plus sign is not turned into a space, and a percent sign
  // without two hex digits after it is kept.
  EXPECT_EQ(Text::PercentDecode("a%20b%2fc%E4%B8%AD+%"), "a b/c\xE4\xB8\xAD+%");
  EXPECT_EQ(Text::PercentDecode("%zz%4"), "%zz%4") << "what is no escape stays";
}

TEST(Text, ParseIntegerTakesDigitsAndASignOnly) {
  struct Case {
    const char* text;
    std::optional<int32_t> signed_value;
    std::optional<uint16_t> port;  // unsigned, no sign
  } cases[] = {
      {"443", 443, 443},           {"0", 0, 0},
      {"65535", 65535, 65535},     {"65536", 65536, std::nullopt},
      {"+7", 7, std::nullopt},     {"-7", -7, std::nullopt},
      {"-0", 0, std::nullopt},     {"2147483647", INT32_MAX, std::nullopt},
      {"2147483648", std::nullopt, std::nullopt},
      {"-2147483648", INT32_MIN, std::nullopt},
      {"", std::nullopt, std::nullopt}, {"+", std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt}, {" 1", std::nullopt, std::nullopt},
      {"1 ", std::nullopt, std::nullopt}, {"1a", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt}, {"1.5", std::nullopt, std::nullopt},
  };
  // Each text is parsed as a signed 32-bit number and as an unsigned 16-bit one without a sign.
  // The limits are on both sides of the edge: 65536 fits the first but not the second, and
  // 2147483648 fits neither, while -2147483648 is still valid although its magnitude is one above
  // INT32_MAX.
  for (const auto& c : cases) {
    EXPECT_EQ(Text::ParseInteger<int32_t>(c.text), c.signed_value) << '"' << c.text << '"';
    EXPECT_EQ(Text::ParseInteger<uint16_t>(c.text, Text::Sign::None), c.port) << '"' << c.text << '"';
  }
  // The sign alone causes the refusal here, since 7 would fit the type.
  EXPECT_EQ(Text::ParseInteger<int32_t>("+7", Text::Sign::None), std::nullopt);
  EXPECT_EQ(Text::ParseInteger<int64_t>("9223372036854775807"), INT64_MAX);
}

TEST(Errors, InnerChainAndDescription) {
  auto inner = std::make_exception_ptr(SocketException("refused", 111));
  auto outer = std::make_exception_ptr(HttpRequestException("send failed", inner));
  // The search has to go past the outer HttpRequestException to reach the socket error wrapped in
  // it. A type that occurs nowhere in the chain gives null, as the TimeoutException lookup below
  // shows.
  const auto* socket = FindInChain<SocketException>(outer);
  ASSERT_NE(socket, nullptr);
  EXPECT_EQ(socket->ErrorCode(), 111);
  EXPECT_EQ(FindInChain<TimeoutException>(outer), nullptr);
  EXPECT_EQ(DescribeException(outer),
            "HttpRequestException: send failed ---> SocketException: refused");
  EXPECT_EQ(ExceptionMessage(outer), "send failed");
  // A thrown int carries no message, so a fixed text stands in for it, while a null exception_ptr
  // gives an empty text.
  EXPECT_EQ(ExceptionMessage(std::make_exception_ptr(42)), "unknown error");
  EXPECT_EQ(ExceptionMessage(nullptr), "");
  EXPECT_STREQ(TaskCanceledException().TypeName(), "TaskCanceledException");
  // Going through a const Exception& makes this a run-time check that code handling
  // OperationCanceledException also gets a TaskCanceledException.
  EXPECT_NE(dynamic_cast<const OperationCanceledException*>(&static_cast<const Exception&>(TaskCanceledException())), nullptr);
}

TEST(Event, HandlersAddedAndRemovedWhileRaisingFromManyThreads) {
  Event<int> event;
  std::atomic<int> sum{0};
  // This handler stays registered while the threads add and remove others, so each of the 4 * 1000
  // raises must reach it exactly once, for a sum of 4000. The sum is atomic because the handler
  // runs on several threads at the same time.
  auto first = event.Add([&](int v) { sum += v; });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        auto token = event.Add([](int) {});
        event.Raise(1);
        event.Remove(token);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(sum.load(), 4000);
  EXPECT_EQ(event.Count(), 1u);
  EXPECT_TRUE(event.Remove(first));
  EXPECT_FALSE(event.Remove(first));
  {
    // The subscription ends with this block, so only the raise inside it counts: 4000 + 5 = 4005.
    // The raise after the block finds no handler.
    auto sub = event.Subscribe([&](int v) { sum += v; });
    event.Raise(5);
  }
  event.Raise(5);
  EXPECT_EQ(sum.load(), 4005);
}

TEST(Event, HandlerMayRemoveItselfDuringRaise) {
  Event<> event;
  int calls = 0;
  // Declared before Add because the handler captures it by reference. The handler first runs in
  // Raise, when the token already has its value.
  Event<>::Token token = 0;
  token = event.Add([&] {
    ++calls;
    event.Remove(token);
  });
  event.Raise();
  event.Raise();
  EXPECT_EQ(calls, 1);
}

TEST(Log, ListenersSeeLinesButNotTheirOwnLogging) {
  Testing::LogCapture capture;
  int calls = 0;
  auto sub = Log::Subscribe([&](const std::string&, const std::string&, LogType) {
    ++calls;
    // If this line were passed to the listeners again, the handler would call itself without end.
    // The count of 1 and the capture below show that it reaches neither this listener nor the
    // capture.
    Log::Info("from inside a listener");
  });
  Log::Warning("[MT] hello");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(capture.Count(LogType::Warning, "[MT] hello"), 1u);
  EXPECT_FALSE(capture.Contains("from inside a listener"));
  Log::Exception(std::make_exception_ptr(InvalidOperationException("boom")), "ctx");
  EXPECT_EQ(capture.Count(LogType::Exception, "ctx: InvalidOperationException: boom"), 1u);
}

TEST(ManualClock, AdvancesMonotonicAndWallClockAndNotifies) {
  ManualClock clock(1000);
  int notified = 0;
  auto sub = clock.OnAdvanced([&] { ++notified; });
  clock.AdvanceMillis(1500);
  // 1500 ms are 1,500,000,000 ns on the monotonic clock and 1,500,000 µs on top of the 1000 µs the
  // wall clock started with.
  EXPECT_EQ(clock.MonotonicNanos(), 1500000000);
  EXPECT_EQ(clock.UtcMicros(), 1000 + 1500000);
  // Setting the wall clock back leaves monotonic time alone but still notifies, which makes the
  // second of the two notifications.
  clock.SetUtcMicros(5);
  EXPECT_EQ(clock.MonotonicNanos(), 1500000000);
  EXPECT_EQ(notified, 2);
}

TEST(Files, IsWithinComparesWholeComponents) {
  struct Case {
    const char* path;
    const char* root;
    bool within;
  } cases[] = {
      {"/data/app/a.json", "/data/app", true},
      {"/data/app", "/data/app/", true},
      {"/data/app/../app/x", "/data/app", true},
      {"/data/app/../other/x", "/data/app", false},
      {"/data/app2/x", "/data/app", false},
      {"/data/app/./sub//x", "/data/app", true},
      {"", "/data/app", false},
  };
  // Dot and dot-dot parts are resolved before comparing, so /data/app/../other/x is outside.
  // /data/app2/x is outside as well, although its text starts with the root's text.
  for (const auto& c : cases) EXPECT_EQ(Files::IsWithin(c.path, c.root), c.within) << c.path;
}

TEST(Files, WriteAtomicReplacesWithModeAndLeavesNoTemporaries) {
  Testing::TempDir dir;
  // The folder sub does not exist yet, so the first write also has to create it.
  std::string path = dir / "sub/settings.json";
  Files::WriteAtomic(path, "one", 0600);
  Files::WriteAtomic(path, "two", 0600);
  EXPECT_EQ(Files::ReadAll(path), "two");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask keeps the permission bits and drops the file type that st_mode also holds.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  size_t entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir / "sub")) (void)e, ++entries;
  EXPECT_EQ(entries, 1u);
  EXPECT_THROW(Files::ReadAll(dir / "missing"), FileNotFoundException);
  // A plain file now has the name that the next write needs as a folder, so that write must fail
  // with an IOException.
  Files::WriteAtomic(dir / "plain", "x");
  EXPECT_THROW(Files::WriteAtomic(dir / "plain/child", "x"), IOException);
}

// A writer killed at random points while replacing the file never leaves a torn file: the file
// holds one complete version or the other.
TEST(Files, WriteAtomicSurvivesAKilledWriter) {
  Testing::TempDir dir;
  std::string path = dir / "state.bin";
  // Each version is 1,048,576 bytes of a single letter, so a shortened file or a mix of both
  // versions equals neither.
  const std::string a(1 << 20, 'a');
  const std::string b(1 << 20, 'b');
  Files::WriteAtomic(path, a);
  // The pause before the kill grows from 2 ms in the first round to 2000 + 11 * 1500 µs = 18.5 ms
  // in the last, so the child is stopped at different stages of its writes.
  for (int round = 0; round < 12; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        // Has no end of its own: the child writes b, a, b and so on until it is killed or a write
        // throws.
        for (int i = 0;; ++i) Files::WriteAtomic(path, i % 2 ? a : b);
      } catch (...) {
      }
      ::_exit(1);  // never run the test's teardown in the child
    }
    ::usleep(2000 + round * 1500);
    ::kill(child, SIGKILL);
    // Waiting for the child makes sure that it is gone before the file is read, and leaves no
    // zombie process behind.
    int status = 0;
    ::waitpid(child, &status, 0);
    std::string content = Files::ReadAll(path);
    EXPECT_TRUE(content == a || content == b) << "torn file of " << content.size() << " bytes";
  }
  // The killed writers' temporaries go with the next write.
  Files::WriteAtomic(path, a);
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"state.bin"});
}

// The id of a process that ran and is gone.
pid_t DeadPid() {
  // The child exits at once and is reaped by the wait below, after which its id no longer names a
  // process.
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

TEST(Files, AWriteRemovesOnlyTheStaleTemporariesOfItsOwnFile) {
  Testing::TempDir dir;
  const std::string dead = std::to_string(DeadPid());
  const std::string names[] = {
      ".orders.tmp" + dead + "-1f2e",                          // a killed writer's: goes
      ".orders.tmp" + std::to_string(::getpid()) + "-abc",     // this id, no writer of ours: goes
      ".orders.tmp" + std::to_string(::getppid()) + "-abc",    // a live process's: stays
      ".other.tmp" + dead + "-1f2e",                           // another file's: stays
      ".orders.tmp" + dead + "-notes",                         // not a temporary's name: stays
      ".orders.tmp5.tmp" + dead + "-1",                        // a temporary of "orders.tmp5": stays
  };
  // These files are made by the same call that cleans up, each under its own target name, so
  // creating one does not sweep away the others. The cleanup under test comes with the write of
  // "orders" below.
  for (const auto& name : names) Files::WriteAtomic(dir / name, "partial order data");
  Files::WriteAtomic(dir / "orders", "whole");
  std::set<std::string> left;
  for (auto& e : std::filesystem::directory_iterator(dir.Path())) left.insert(e.path().filename().string());
  // Only the first two names are gone. Those at index 2 to 5 belong to a live process, to another
  // file, or do not have the form of a temporary's name for this file.
  EXPECT_EQ(left, (std::set<std::string>{"orders", names[2], names[3], names[4], names[5]}));
}

// Writers of one path on several threads never take each other's temporaries: every write
// goes through, the file ends as the last text of one of them, and no temporary is left. Half
// of them spell the path through another folder name.
TEST(Files, ThreadsWritingOnePathLoseNoWrite) {
  Testing::TempDir dir;
  // The second spelling passes through sub, which must exist for sub/.. to lead back to the same
  // file.
  std::filesystem::create_directory(dir / "sub");
  const std::string spellings[] = {dir / "keychain.bin", dir / "sub/../keychain.bin"};
  constexpr int kThreads = 4;
  constexpr int kWrites = 400;
  std::atomic<int> failures{0};
  std::vector<std::string> first_failure(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kWrites; ++i) {
        try {
          Files::WriteAtomic(spellings[t % 2], "writer " + std::to_string(t) + " write " + std::to_string(i));
        } catch (const IOException& e) {
          // Only the thread that raises the count from 0 stores its message, in a slot of its own,
          // so the strings need no lock. They are read after the threads have been joined.
          if (failures++ == 0) first_failure[t] = e.what();
        }
      }
    });
  for (auto& thread : threads) thread.join();
  std::string failure;
  for (const auto& text : first_failure) failure += text;
  EXPECT_EQ(failures.load(), 0) << failure;
  // A thread's earlier texts are replaced at the latest by its own later ones, so the file must
  // end with write 399 of one of the four threads.
  std::set<std::string> last_writes;
  for (int t = 0; t < kThreads; ++t)
    last_writes.insert("writer " + std::to_string(t) + " write " + std::to_string(kWrites - 1));
  const std::string final_text = Files::ReadAll(spellings[0]);
  EXPECT_TRUE(last_writes.contains(final_text)) << final_text;
  std::set<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir.Path())) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"keychain.bin", "sub"}));
}

TEST(Files, AFileThatIsThereButDoesNotReadIsAnErrorNotAnEmptyText) {
  Testing::TempDir dir;
  Files::WriteAtomic(dir / "empty", "");
  std::filesystem::create_directory(dir / "folder");
  // Reads of a process's own memory at offset 0 fail with EIO, also for root (which chmod 000
  // would not stop).
  std::filesystem::create_symlink("/proc/self/mem", dir / "failing");
  EXPECT_EQ(Files::ReadIfPresent(dir / "missing"), std::nullopt);
  // Looking below a plain file counts as missing too, not as a read error.
  EXPECT_EQ(Files::ReadIfPresent(dir / "empty/below"), std::nullopt) << "a file is no folder";
  // An empty file gives an empty text, which callers can tell from the nullopt of a missing one.
  EXPECT_EQ(Files::ReadIfPresent(dir / "empty"), "");
  for (const char* name : {"folder", "failing"}) {
    EXPECT_THROW(Files::ReadIfPresent(dir / name), IOException) << name;
    // EXPECT_THROW would not show which kind of error came. Here a normal return and a
    // FileNotFoundException both fail the test, and any other IOException is the expected end.
    try {
      Files::ReadAll(dir / name);
      ADD_FAILURE() << name;
    } catch (const FileNotFoundException&) {
      ADD_FAILURE() << name << " read as missing";
    } catch (const IOException&) {
    }
  }
}

TEST(Files, MoveAsideNeverReplacesAnEarlierKeptFile) {
  Testing::TempDir dir;
  const std::string path = dir / "records";
  Files::WriteAtomic(path, "first damage");
  // The first kept file gets the bare suffix and numbering starts at 2 with the next one, so there
  // is no ".unreadable.1".
  EXPECT_EQ(Files::MoveAside(path), path + ".unreadable");
  Files::WriteAtomic(path, "second damage");
  EXPECT_EQ(Files::MoveAside(path), path + ".unreadable.2");
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(Files::ReadAll(path + ".unreadable"), "first damage");
  EXPECT_EQ(Files::ReadAll(path + ".unreadable.2"), "second damage");
  EXPECT_THROW(Files::MoveAside(path), IOException) << "nothing to move";

  // A copy kept aside takes the next free name and leaves the file where it is.
  Files::WriteAtomic(path, "current", 0600);
  // The kept file holds the text that is passed in, not what the file contains now: "as read" goes
  // aside while "current" stays.
  EXPECT_EQ(Files::KeepAside(path, "as read"), path + ".unreadable.3");
  EXPECT_EQ(Files::ReadAll(path + ".unreadable.3"), "as read");
  EXPECT_EQ(Files::ReadAll(path + ".unreadable"), "first damage");
  EXPECT_EQ(Files::ReadAll(path), "current");
  struct stat st {};
  ASSERT_EQ(::stat((path + ".unreadable.3").c_str(), &st), 0);
  // The kept copy has the same 0600 mode that the file beside it was written with.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  size_t files = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.Path())) ++files;
  // The four are the file itself and the three kept ones.
  EXPECT_EQ(files, 4u) << "a temporary was left behind";
}

// A text kept aside once is answered by its name wherever it lies, and no name is taken for
// it again, not even when every name is taken; only other texts then find no room.
TEST(Files, KeepAsideKeepsOneTextOnce) {
  Testing::TempDir dir;
  // No file of this name is created in this test, so KeepAside is also shown to work from the
  // passed text alone.
  const std::string path = dir / "settings";
  // Gives the kept name for a number: aside(1) ends in ".unreadable" and aside(3) in
  // ".unreadable.3".
  auto aside = [&](int n) { return path + ".unreadable" + (n == 1 ? std::string() : "." + std::to_string(n)); };
  Files::WriteAtomic(aside(1), "other");
  std::filesystem::create_directory(aside(2));  // a name that holds no file
  Files::WriteAtomic(aside(3), "as rea");       // a shorter text
  // The first three names are taken by another text, a folder, and a text that matches only up to
  // its sixth character, so the fourth is used. The repeated call finds that copy and makes no new
  // one.
  EXPECT_EQ(Files::KeepAside(path, "as read"), aside(4));
  EXPECT_EQ(Files::KeepAside(path, "as read"), aside(4));
  std::filesystem::remove(aside(1));
  EXPECT_EQ(Files::KeepAside(path, "as read"), aside(4)) << "a free earlier name is not taken for it";

  // Fills the names 1 to 1000, leaving out the folder at 2 and the kept text at 4. This takes up
  // all the names KeepAside will try, so a new text has nowhere to go and the call throws.
  for (int n = 1; n <= 1000; ++n)
    if (n != 2 && n != 4) std::ofstream(aside(n)) << "other " << n;
  EXPECT_EQ(Files::KeepAside(path, "as read"), aside(4)) << "every name taken";
  EXPECT_EQ(Files::ReadAll(aside(4)), "as read");
  EXPECT_THROW(Files::KeepAside(path, "another text"), IOException);
  size_t files = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.Path())) ++files;
  // 998 files written by the loop, the folder and the kept text make 1000 entries.
  EXPECT_EQ(files, 1000u) << "nothing was added, no temporary left behind";
}

}  // namespace
}  // namespace Platform

namespace Platform {
namespace {

TEST(Settings, OverridesWinOverBuiltInValuesUntilCleared) {
  Settings::Define("test.key", "built-in");
  // The first definition of a key stands; a later one changes nothing and raises no error.
  Settings::Define("test.key", "second definition is ignored");
  EXPECT_EQ(Settings::Get("test.key"), "built-in");
  Settings::Override("test.key", "from the app");
  EXPECT_EQ(Settings::Get("test.key"), "from the app");
  Settings::ClearAllOverrides();
  EXPECT_EQ(Settings::Get("test.key"), "built-in");
  EXPECT_THROW(Settings::Get("nobody.defined.this"), KeyNotFoundException);
}

}  // namespace
}  // namespace Platform

namespace Platform {
namespace {

TEST(Event, ASnapshotKeepsTheHandlersOfItsMoment) {
  Event<int> event;
  std::vector<int> seen;
  auto first = event.Add([&](int v) { seen.push_back(v); });
  // Taken before the second handler is added and the first is removed, so calling it with 1 still
  // reaches the first handler only. The raise with 2 reaches only the second, which records -2.
  auto snapshot = event.Snapshot();
  auto later = event.Subscribe([&](int v) { seen.push_back(-v); });
  event.Remove(first);
  snapshot(1);
  event.Raise(2);
  EXPECT_EQ(seen, (std::vector<int>{1, -2}));
  later.Reset();
  // With no handlers left the snapshot tests as false, so a caller can check it before calling.
  EXPECT_FALSE(event.Snapshot());
}

}  // namespace
}  // namespace Platform

TEST(ProcessState, ResetsRunByOrderBandThenRegistrationAndSurviveAThrowingOne) {
  std::vector<std::string> ran;
  using Platform::ProcessState;
  // The engine reset is registered first but must run last, since the band decides before the
  // order of registration.
  ProcessState::Register("test.engine", [&] { ran.push_back("engine"); }, ProcessState::kEngine);
  ProcessState::Register("test.feature", [&] { ran.push_back("feature"); }, ProcessState::kFeatures);
  // Shares a band with test.service and is registered ahead of it, so the service reset runs only
  // if the exception does not stop the sequence.
  ProcessState::Register("test.throws", [] { throw std::runtime_error("boom"); }, ProcessState::kServices);
  ProcessState::Register("test.service", [&] { ran.push_back("service-old"); }, ProcessState::kServices);
  // Registering a name again replaces its reset and keeps its place.
  ProcessState::Register("test.service", [&] { ran.push_back("service"); }, ProcessState::kServices);
  ProcessState::ResetAll();
  std::vector<std::string> mine;
  for (auto& r : ran) mine.push_back(r);
  EXPECT_EQ(mine, (std::vector<std::string>{"feature", "service", "engine"}));
  // The resets above refer to the local vector. They are replaced by empty ones because the
  // registrations outlive this test, and a later ResetAll would otherwise write to a destroyed
  // object.
  for (const char* name : {"test.engine", "test.feature", "test.throws", "test.service"})
    ProcessState::Register(name, [] {});
}
