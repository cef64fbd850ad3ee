// The device keychain: texts kept under a service name, apart from the app's ordinary files.
// Apple devices have one; Android has none, so there Save does nothing and Load answers the
// empty text, as every caller expects of a device without a keychain.
//
//   if (Keychain::Available()) Keychain::Save("MyService", text);
//   std::string back = Keychain::Load("MyService");   // "" when nothing is kept
//
// Here the keychain is a private folder of the persistent data path ("keychain", mode 0700)
// with one file per service (mode 0600), each replaced atomically, so a crash leaves the old
// text or the new one. Service names are escaped into file names: any name stays inside the
// folder. What is kept may be secret: nothing here logs a text.
//
// Failures: Save raises IOException when the text cannot be written (the old one stays); Load
// answers the empty text for a service never saved and raises IOException when a kept text
// cannot be read. Any thread; calls for one service are not ordered across threads.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

class Keychain {
 public:
  // True on the platforms that have a keychain (Application::RunningPlatform: iPhone, macOS).
  static bool Available();
  // Replaces the service's text; nothing on a platform without a keychain.
  static void Save(std::string_view service, std::string_view data);
  // The service's text; the empty text when none is kept or there is no keychain.
  static std::string Load(std::string_view service);
  // Forgets the service's text; nothing when none is kept.
  static void Delete(std::string_view service);
  // The file that holds the service's text.
  static std::string PathOf(std::string_view service);
};

}  // namespace Platform
