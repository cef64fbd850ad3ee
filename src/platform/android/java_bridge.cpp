/*
 * Thin static entry points that pass to the installed backend, looked up afresh on each call, or
 * to the engine.
 */
#include "platform/android/java_bridge.h"

#include "platform/engine/engine.h"

namespace Platform::Android {

int JavaBridge::AttachCurrentThread() { return GetJavaBackend()->AttachCurrentThread(); }

int JavaBridge::DetachCurrentThread() { return GetJavaBackend()->DetachCurrentThread(); }

std::shared_ptr<JavaObject> JavaBridge::CurrentActivity() {
  // This class handle is released on return; the activity handle holds a reference of its own.
  JavaClass player{std::string(kPlayerClassName)};
  return player.GetStatic<std::shared_ptr<JavaObject>>(std::string(kCurrentActivityField));
}

void JavaBridge::SendEngineMessage(std::string target, std::string method, std::string text) {
  Engine::SendMessage(std::move(target), std::move(method), std::move(text));
}

}  // namespace Platform::Android
