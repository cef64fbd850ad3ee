/*
 * Runs mosquitto as a child process and judges its state from its exit status, its log file and a
 * probing connection. The constructor writes the config, and a password file when users are given,
 * then calls Launch, which forks the broker and polls until it is up; Start calls Launch again
 * with those files left as they are. Stop and Kill share End, which signals and reaps the child.
 * pid_ is positive from Launch until the child has been reaped. The log grows across restarts, so
 * Launch searches it from the offset where its own run began.
 */
#include "testing/mosquitto_broker.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/base/errors.h"
#include "testing/free_port.h"

namespace Platform::Testing {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// Yields preferred if it can be executed, else the first executable match in a PATH folder, else
// an empty string, which callers read as not installed.
std::string FindProgram(const std::string& preferred, const std::string& name) {
  if (::access(preferred.c_str(), X_OK) == 0) return preferred;
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (folder.empty()) continue;
    std::string candidate = folder + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Starts program with standard output and error on out_fd and standard input on /dev/null.
// Between fork and exec the child only makes system calls, as a child of a threaded process
// must; it dies with the thread that started it.
pid_t Spawn(const std::vector<std::string>& args, int out_fd) {
  // Built before fork because growing a vector allocates, which the child of a threaded process
  // must not do. The pointers refer into args, so args has to stay alive until the exec.
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid < 0) throw InvalidOperationException("fork failed for " + args.front());
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent ended before prctl took effect, no death signal will come, so the child leaves
    // by itself when its parent is no longer the one noted before fork.
    if (::getppid() != parent) ::_exit(127);
    int null_fd = ::open("/dev/null", O_RDONLY);
    if (null_fd >= 0) ::dup2(null_fd, 0);
    ::dup2(out_fd, 1);
    ::dup2(out_fd, 2);
    ::close_range(3, ~0U, 0);
    // A signal mask survives exec, so a SIGTERM blocked in the calling thread would stay blocked
    // in the broker and Stop would run into its time limit.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

int OpenLog(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) throw InvalidOperationException("Cannot open the broker log " + path);
  return fd;
}

// A file that cannot be opened reads as empty, so the first Launch may measure the log before it
// exists.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool CanConnect(const std::string& host, int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, host.c_str(), &address.sin_addr);
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return connected;
}

}  // namespace

std::string MosquittoBroker::BinaryPath() {
  return FindProgram("/usr/sbin/mosquitto", "mosquitto");
}

MosquittoBroker::MosquittoBroker(MosquittoOptions options) : options_(std::move(options)) {
  if (!Installed()) throw InvalidOperationException("mosquitto is not installed");
  config_path_ = dir_ / "mosquitto.conf";
  log_path_ = dir_ / "mosquitto.log";
  if (!options_.users.empty()) {
    std::string lines;
    for (const auto& [user, password] : options_.users) {
      // The file holds one name:password per line, so a ':' in the name would shift the split and
      // a line break would start another entry.
      if ((user + password).find_first_of(":\r\n") != std::string::npos || user.empty())
        throw ArgumentException("Broker user names and passwords take no ':' or line break",
                                "users");
      lines += user + ":" + password + "\n";
    }
    const std::string password_file = dir_ / "passwords";
    {
      // The inner scope closes the stream, so the text is in the file before mosquitto_passwd -U
      // replaces the plain passwords with hashes in place.
      std::ofstream out(password_file, std::ios::binary | std::ios::trunc);
      out << lines;
    }
    ::chmod(password_file.c_str(), 0600);
    std::string tool = FindProgram("/usr/bin/mosquitto_passwd", "mosquitto_passwd");
    if (tool.empty()) throw InvalidOperationException("mosquitto_passwd is not installed");
    int log_fd = OpenLog(log_path_);
    pid_t pid = Spawn({tool, "-U", password_file}, log_fd);
    ::close(log_fd);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      throw InvalidOperationException("mosquitto_passwd failed: " + Log());
  }
  // FreePort's pick can be taken by another process before the broker binds it, so a false from
  // Launch leads to a new pick and a rewritten config, with five attempts at most.
  for (int attempt = 0; attempt < 5; ++attempt) {
    port_ = options_.port ? options_.port : FreePort(host_);
    WriteConfig();
    if (Launch()) return;
    if (options_.port) break;  // a fixed port stays taken
  }
  throw InvalidOperationException("mosquitto found no free port: " + Log());
}

MosquittoBroker::~MosquittoBroker() { Stop(); }

std::string MosquittoBroker::Address() const { return host_ + ":" + std::to_string(port_); }

void MosquittoBroker::WriteConfig() {
  std::string config = "# Written by the test fixture.\n";
  // Started as root, mosquitto would switch to its own user, which cannot read this folder.
  if (::geteuid() == 0) config += "user root\n";
  // mosquitto applies protocol, certfile and keyfile to the listener named before them, so this
  // line has to come first.
  config += "listener " + std::to_string(port_) + " " + host_ + "\n";
  config += "protocol mqtt\n";
  if (!options_.tls_cert_chain_path.empty()) {
    config += "certfile " + options_.tls_cert_chain_path + "\n";
    config += "keyfile " + options_.tls_key_path + "\n";
  }
  config += std::string("allow_anonymous ") + (options_.allow_anonymous ? "true" : "false") + "\n";
  if (!options_.users.empty()) config += "password_file " + (dir_ / "passwords") + "\n";
  config += "persistence false\n";
  // Standard error is unbuffered, so the log file is current while the broker runs.
  config += "log_dest stderr\nlog_type all\nlog_timestamp true\nconnection_messages true\n";
  for (const auto& line : options_.extra_config) config += line + "\n";
  std::ofstream out(config_path_, std::ios::binary | std::ios::trunc);
  out << config;
  if (!out.flush()) throw InvalidOperationException("Cannot write " + config_path_);
}

// True when the broker is up, false when its port is taken, an exception when it exits for another
// reason or takes too long. In each of the failing cases the child has been reaped and pid_ is -1
// again.
bool MosquittoBroker::Launch() {
  // With 4096 bytes already in the log, the searches below begin at 4096; from 0, the " running"
  // line of an earlier run would pass for this one's.
  const size_t log_start = ReadFile(log_path_).size();
  int log_fd = OpenLog(log_path_);
  pid_ = Spawn({BinaryPath(), "-c", config_path_}, log_fd);
  ::close(log_fd);
  suspended_ = false;
  const auto deadline = SteadyClock::now() + 10s;
  while (SteadyClock::now() < deadline) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      std::string log = ReadFile(log_path_).substr(log_start);
      if (log.find("Address already in use") != std::string::npos) return false;
      throw InvalidOperationException("mosquitto exited at start-up: " + log);
    }
    // The "running" line comes once every listener is bound, so the port is the broker's.
    if (ReadFile(log_path_).find(" running", log_start) != std::string::npos &&
        CanConnect(host_, port_))
      return true;
    std::this_thread::sleep_for(5ms);
  }
  // Needed before the throw: when the constructor is the caller, the destructor does not run and
  // the child would stay behind.
  Stop();
  throw InvalidOperationException("mosquitto did not come up within 10 s: " + Log());
}

void MosquittoBroker::Start() {
  if (Running()) return;
  // The old socket may linger a moment after the broker stopped.
  for (int attempt = 0; attempt < 40; ++attempt) {
    if (Launch()) return;
    // Up to 40 pauses of 25 ms, 1 s in all, besides the time Launch takes.
    std::this_thread::sleep_for(25ms);
  }
  throw InvalidOperationException("mosquitto could not bind port " + std::to_string(port_) +
                                  " again");
}

void MosquittoBroker::Stop() { End(SIGTERM); }

void MosquittoBroker::Kill() { End(SIGKILL); }

void MosquittoBroker::End(int signal) {
  if (pid_ <= 0) return;
  // A stopped process does not act on SIGTERM until it is continued.
  if (suspended_) ::kill(pid_, SIGCONT);
  suspended_ = false;
  ::kill(pid_, signal);
  const auto deadline = SteadyClock::now() + 5s;
  int status = 0;
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (SteadyClock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    std::this_thread::sleep_for(2ms);
  }
  pid_ = -1;
}

void MosquittoBroker::Suspend() {
  if (!Running()) throw InvalidOperationException("The broker is not running");
  ::kill(pid_, SIGSTOP);
  suspended_ = true;
}

void MosquittoBroker::Resume() {
  if (!Running()) throw InvalidOperationException("The broker is not running");
  ::kill(pid_, SIGCONT);
  suspended_ = false;
}

std::string MosquittoBroker::Log() const { return ReadFile(log_path_); }

size_t MosquittoBroker::LogCount(const std::string& text) const {
  const std::string log = Log();
  size_t found = 0;
  // Advancing by one counts overlapping matches: "aa" stands twice in "aaa".
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++found;
  return found;
}

bool MosquittoBroker::WaitForLog(const std::string& text, std::chrono::milliseconds timeout) const {
  return WaitForLogCount(text, 1, timeout);
}

bool MosquittoBroker::WaitForLogCount(const std::string& text, size_t count,
                                      std::chrono::milliseconds timeout) const {
  const auto deadline = SteadyClock::now() + timeout;
  for (;;) {
    // The log is checked before the clock, so a zero timeout still gets one look.
    if (LogCount(text) >= count) return true;
    if (SteadyClock::now() >= deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
}

}  // namespace Platform::Testing
