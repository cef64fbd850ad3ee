/*
 * Keeps one process-wide record of facts about the app, its screen and its device, which setters
 * overwrite and getters copy out. The values sit in a single AppState behind one mutex: Read and
 * Write lock for one field, while functions that touch several fields take the lock themselves.
 * Application::Reset puts the defaults back and is registered with ProcessState.
 * ReadStreamingAsset checks a path against the stored streaming folder before it reads from disk.
 */
#include "platform/engine/application.h"

#include <cstdlib>
#include <fstream>
#include <mutex>

#include "platform/base/files.h"
#include "platform/base/process_state.h"
#include "platform/base/text.h"
#include "platform/engine/engine.h"

namespace Platform {
namespace {

std::string DataRoot() {
  const char* root = std::getenv("KORVANE_DATA_DIR");
  // An empty variable counts as unset. Defaults calls this each time, so a changed environment
  // takes effect at the next Reset.
  return root && *root ? root : "./korvane-data";
}

std::string CultureFromEnvironment() {
  const char* lang = std::getenv("LANG");
  std::string value = lang ? lang : "";
  // Drops the encoding, then the modifier: de_DE.UTF-8 and de_DE@euro both become de_DE. When the
  // mark is absent, find returns npos and substr keeps the whole text.
  value = value.substr(0, value.find('.'));
  value = value.substr(0, value.find('@'));
  // Accepts only a two-letter language followed by an underscore: pt_BR gives pt-BR, while C,
  // POSIX and an empty value fall through to en-US.
  if (value.size() >= 5 && value[2] == '_') return value.substr(0, 2) + "-" + value.substr(3);
  return "en-US";
}

std::string MachineId() {
  std::ifstream in("/etc/machine-id");
  std::string id;
  // Extraction stops at white space, so the line end is not part of the id. A missing or empty
  // file gives the fixed id below, which is the same on every such machine.
  if (in >> id && !id.empty()) return id;
  return "0123456789abcdef0123456789abcdef";
}

// mu guards all the other fields. The constructor runs without it, since no other thread can see
// the object yet.
struct AppState {
  std::mutex mu;
  std::string persistent, streaming, internal_files;
  std::string version, identifier;
  RuntimePlatform platform;
  bool editor;
  SystemLanguage language;
  std::string culture, ui_culture;
  NetworkReachability reachability;
  std::vector<std::string> opened_urls;
  bool quit_requested;
  int exit_code;
  int width, height;
  double dpi;
  ScreenOrientation orientation;
  std::optional<ScreenRect> safe_area;
  std::string device_id, model, os;

  AppState() { Defaults(); }
  // Must assign every field except mu: the plain numbers and enums have no initialisers, and Reset
  // runs this on a used object, where a field left out would keep its old value. Reset holds mu
  // meanwhile, so nothing here may call Read or Write.
  void Defaults() {
    std::string root = DataRoot();
    persistent = root + "/persistent";
    streaming = root + "/streaming";
    internal_files = root + "/files";
    version = "1.0.0";
    identifier = "com.korvane.game";
    platform = RuntimePlatform::Android;
    editor = false;
    language = SystemLanguage::English;
    culture = CultureFromEnvironment();
    // Empty means not set; UiCultureName then answers with the current culture.
    ui_culture.clear();
    reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    opened_urls.clear();
    quit_requested = false;
    exit_code = 0;
    width = 1080;
    height = 1920;
    dpi = 420;
    orientation = ScreenOrientation::Portrait;
    // No stored area means the whole screen, worked out on each read, so it follows later SetSize
    // calls.
    safe_area.reset();
    device_id = MachineId();
    model = "Headless Linux";
    os = "Linux";
  }
};

AppState& State() {
  // Created on first use, which makes it available to other static initialisers, and never
  // deleted, so calls during exit still find it.
  static AppState* state = new AppState;
  return *state;
}

// The variable exists only to make the registration run during static initialisation.
const bool registered = ProcessState::Register(
    "platform.application", [] { Application::Reset(); }, ProcessState::kEngine + 2);

// Returns a copy made under the lock, since a reference would outlive it. Must not be called with
// mu held: the mutex is not recursive.
template <typename T>
T Read(T AppState::*member) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  return s.*member;
}

// T is deduced from both arguments and the two must agree, which is why SetSafeArea wraps its
// rectangle in an optional first.
template <typename T>
void Write(T AppState::*member, T value) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  s.*member = std::move(value);
}

// Indexed by the value of SystemLanguage, so the order must match the enum exactly: English is 10
// in both. A new language goes in the same place in each.
constexpr const char* kLanguageNames[] = {
    "Afrikaans", "Arabic",     "Basque",     "Belarusian", "Bulgarian", "Catalan",
    "Chinese",   "Czech",      "Danish",     "Dutch",      "English",   "Estonian",
    "Faroese",   "Finnish",    "French",     "German",     "Greek",     "Hebrew",
    "Hungarian", "Icelandic",  "Indonesian", "Italian",    "Japanese",  "Korean",
    "Latvian",   "Lithuanian", "Norwegian",  "Polish",     "Portuguese", "Romanian",
    "Russian",   "SerboCroatian", "Slovak",  "Slovenian",  "Spanish",   "Swedish",
    "Thai",      "Turkish",    "Ukrainian",  "Vietnamese", "ChineseSimplified",
    "ChineseTraditional", "Hindi", "Unknown"};

}  // namespace

const char* ToString(RuntimePlatform platform) noexcept {
  switch (platform) {
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhone: return "IPhonePlayer";
    case RuntimePlatform::Linux: return "LinuxPlayer";
    case RuntimePlatform::Windows: return "WindowsPlayer";
    case RuntimePlatform::MacOS: return "OSXPlayer";
  }
  // Reached only by a value outside the enum.
  return "Android";
}

const char* ToString(SystemLanguage language) noexcept {
  // A negative value turns into a huge index, so the one upper bound covers both ends.
  auto index = static_cast<size_t>(language);
  return index < std::size(kLanguageNames) ? kLanguageNames[index] : "Unknown";
}

// The match is exact and case-sensitive. "Unknown" is itself a name in the table, so it gives
// SystemLanguage::Unknown and not nullopt.
std::optional<SystemLanguage> ParseSystemLanguage(const std::string& name) {
  for (size_t i = 0; i < std::size(kLanguageNames); ++i)
    if (name == kLanguageNames[i]) return static_cast<SystemLanguage>(i);
  return std::nullopt;
}

std::string Application::PersistentDataPath() { return Read(&AppState::persistent); }
void Application::SetPersistentDataPath(std::string path) { Write(&AppState::persistent, std::move(path)); }
std::string Application::StreamingAssetsPath() { return Read(&AppState::streaming); }
void Application::SetStreamingAssetsPath(std::string path) { Write(&AppState::streaming, std::move(path)); }
std::string Application::InternalFilesPath() { return Read(&AppState::internal_files); }
void Application::SetInternalFilesPath(std::string path) { Write(&AppState::internal_files, std::move(path)); }

std::string Application::Version() { return Read(&AppState::version); }
void Application::SetVersion(std::string version) { Write(&AppState::version, std::move(version)); }
std::string Application::Identifier() { return Read(&AppState::identifier); }
void Application::SetIdentifier(std::string identifier) { Write(&AppState::identifier, std::move(identifier)); }

RuntimePlatform Application::RunningPlatform() { return Read(&AppState::platform); }
void Application::SetRunningPlatform(RuntimePlatform platform) { Write(&AppState::platform, platform); }
bool Application::IsEditor() { return Read(&AppState::editor); }
void Application::SetEditor(bool editor) { Write(&AppState::editor, editor); }
bool Application::IsPlaying() { return !Read(&AppState::quit_requested); }

SystemLanguage Application::Language() { return Read(&AppState::language); }
void Application::SetLanguage(SystemLanguage language) { Write(&AppState::language, language); }

std::string Application::CultureName() { return Read(&AppState::culture); }
void Application::SetCultureName(std::string name) { Write(&AppState::culture, std::move(name)); }
std::string Application::CultureLanguage() {
  std::string culture = CultureName();
  // A name without a dash is returned whole.
  return culture.substr(0, culture.find('-'));
}
std::string Application::RegionName() {
  std::string culture = CultureName();
  // Searches from the end, so zh-Hans-CN gives CN, while CultureLanguage cuts at the first dash
  // and gives zh. Without a dash the region is empty.
  size_t dash = culture.rfind('-');
  return dash == std::string::npos ? std::string() : culture.substr(dash + 1);
}
std::string Application::UiCultureName() {
  std::string ui = Read(&AppState::ui_culture);
  return ui.empty() ? CultureName() : ui;
}
void Application::SetUiCultureName(std::string name) { Write(&AppState::ui_culture, std::move(name)); }

NetworkReachability Application::InternetReachability() { return Read(&AppState::reachability); }
void Application::SetInternetReachability(NetworkReachability reachability) {
  Write(&AppState::reachability, reachability);
}

void Application::OpenURL(const std::string& url) {
  auto& s = State();
  // One lock spans the whole append; a Read followed by a Write could lose a URL added in between
  // by another thread.
  std::lock_guard lock(s.mu);
  s.opened_urls.push_back(url);
}
std::vector<std::string> Application::OpenedUrls() { return Read(&AppState::opened_urls); }

// The first call wins: later ones neither change the exit code nor reach Engine::Quit, until Reset
// clears the request. The inner block releases mu before Engine::Quit, so that code run from there
// can use Application without deadlocking.
void Application::Quit(int exit_code) {
  {
    auto& s = State();
    std::lock_guard lock(s.mu);
    if (s.quit_requested) return;
    s.quit_requested = true;
    s.exit_code = exit_code;
  }
  Engine::Quit();
}
bool Application::QuitRequested() { return Read(&AppState::quit_requested); }
int Application::ExitCode() { return Read(&AppState::exit_code); }

void Application::Reset() {
  auto& s = State();
  std::lock_guard lock(s.mu);
  s.Defaults();
}

int Screen::Width() { return Read(&AppState::width); }
int Screen::Height() { return Read(&AppState::height); }
double Screen::Dpi() { return Read(&AppState::dpi); }
ScreenOrientation Screen::Orientation() { return Read(&AppState::orientation); }
ScreenRect Screen::SafeArea() {
  auto& s = State();
  std::lock_guard lock(s.mu);
  // Area and size are read under one lock, so the fallback cannot mix the width and height of two
  // SetSize calls. With the defaults it is 0, 0, 1080, 1920.
  return s.safe_area.value_or(ScreenRect{0, 0, double(s.width), double(s.height)});
}
void Screen::SetSize(int width, int height) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  s.width = width;
  s.height = height;
}
void Screen::SetDpi(double dpi) { Write(&AppState::dpi, dpi); }
void Screen::SetOrientation(ScreenOrientation orientation) { Write(&AppState::orientation, orientation); }
void Screen::SetSafeArea(ScreenRect area) { Write(&AppState::safe_area, std::optional<ScreenRect>(area)); }

std::string Device::UniqueIdentifier() { return Read(&AppState::device_id); }
void Device::SetUniqueIdentifier(std::string id) { Write(&AppState::device_id, std::move(id)); }
std::string Device::Model() { return Read(&AppState::model); }
void Device::SetModel(std::string model) { Write(&AppState::model, std::move(model)); }
std::string Device::OperatingSystem() { return Read(&AppState::os); }
void Device::SetOperatingSystem(std::string os) { Write(&AppState::os, std::move(os)); }

bool IsStreamingAssetPath(const std::string& path) {
  std::string root = Application::StreamingAssetsPath();
  // An empty root matches nothing; without that test, comparing zero characters would accept any
  // path.
  return !root.empty() && path.compare(0, root.size(), root) == 0;
}

// Reports failures through error with ok left false, including standard exceptions thrown by the
// read.
AssetReadResult ReadStreamingAsset(const std::string& path) {
  AssetReadResult result;
  if (!IsStreamingAssetPath(path) || !Files::IsWithin(path, Application::StreamingAssetsPath())) {
    result.error = "Not a streaming-assets path: " + path;
    return result;
  }
  // Tested apart from the read so that a missing file gets an HTTP status line as its error rather
  // than an exception's text.
  if (!Files::Exists(path)) {
    result.error = "HTTP/1.1 404 Not Found";
    return result;
  }
  try {
    result.data = Files::ReadAll(path);
    // Set only after ReadAll has returned, so a read that throws leaves ok false.
    result.ok = true;
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  return result;
}

}  // namespace Platform
