// What the app knows about itself and its device: folders, version, platform, language and
// culture, screen, network reachability; and the URL opener and quit, which are recorded.
// Every value can be set, so tests and the demo describe the device they run on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

enum class RuntimePlatform { Android, IPhone, Linux, Windows, MacOS };
const char* ToString(RuntimePlatform platform) noexcept;

// The device's system language.
enum class SystemLanguage {
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
  English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
  Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese,
  Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish,
  Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Hindi, Unknown
};
const char* ToString(SystemLanguage language) noexcept;
std::optional<SystemLanguage> ParseSystemLanguage(const std::string& name);

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

enum class ScreenOrientation {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
};

struct ScreenRect {
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

class Application {
 public:
  // Folders. Defaults lie under $KORVANE_DATA_DIR (else "./korvane-data"): "persistent",
  // "streaming" and "files".
  static std::string PersistentDataPath();
  static void SetPersistentDataPath(std::string path);
  static std::string StreamingAssetsPath();
  static void SetStreamingAssetsPath(std::string path);
  // The Android activity's files directory, as the fake Android side reports it.
  static std::string InternalFilesPath();
  static void SetInternalFilesPath(std::string path);

  static std::string Version();
  static void SetVersion(std::string version);
  static std::string Identifier();
  static void SetIdentifier(std::string identifier);

  // Android unless set: the system is the Android client, run against the fake Android side.
  static RuntimePlatform RunningPlatform();
  static void SetRunningPlatform(RuntimePlatform platform);
  static bool IsEditor();
  static void SetEditor(bool editor);
  static bool IsPlaying();

  static SystemLanguage Language();
  static void SetLanguage(SystemLanguage language);
  // The current culture, "en-US": two-letter language, "-", region. Defaults from $LANG.
  static std::string CultureName();
  static void SetCultureName(std::string name);
  static std::string CultureLanguage();  // "en"
  static std::string RegionName();       // "US"
  // The installed UI culture; the current culture unless set.
  static std::string UiCultureName();
  static void SetUiCultureName(std::string name);

  static NetworkReachability InternetReachability();
  static void SetInternetReachability(NetworkReachability reachability);

  // Recorded, not opened.
  static void OpenURL(const std::string& url);
  static std::vector<std::string> OpenedUrls();
  // Runs the engine's quit steps and records the request.
  static void Quit(int exit_code = 0);
  static bool QuitRequested();
  static int ExitCode();

  // Back to the defaults (tests).
  static void Reset();
};

class Screen {
 public:
  static int Width();
  static int Height();
  static double Dpi();
  static ScreenOrientation Orientation();
  static ScreenRect SafeArea();
  static void SetSize(int width, int height);
  static void SetDpi(double dpi);
  static void SetOrientation(ScreenOrientation orientation);
  static void SetSafeArea(ScreenRect area);
};

class Device {
 public:
  static std::string UniqueIdentifier();
  static void SetUniqueIdentifier(std::string id);
  static std::string Model();
  static void SetModel(std::string model);
  static std::string OperatingSystem();
  static void SetOperatingSystem(std::string os);
};

// Reads a file of the streaming assets (a path that begins with StreamingAssetsPath()) the
// way the engine's blocking web request would. Not for writing.
struct AssetReadResult {
  bool ok = false;
  std::string data;
  std::string error;
};
AssetReadResult ReadStreamingAsset(const std::string& path);
bool IsStreamingAssetPath(const std::string& path);

}  // namespace Platform
