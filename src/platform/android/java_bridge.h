// The Java bridge: how the system's code reaches the Android side. Include this one header.
//
//   JavaClass       a class by full name: static calls and fields      (java_class.h)
//   JavaObject      a shared handle on an object: calls and fields     (java_object.h)
//   JavaProxy       a C++ implementation of a Java interface           (java_proxy.h)
//   JavaValue       what crosses: null, bool, int, long, float, double,
//                   text (or a null text), text arrays, objects, proxies (java_value.h)
//   JavaException   every Java exception, with its Java class name     (java_exception.h)
//   JavaBackend     the seam a Java side plugs into                    (java_backend.h)
//
// Rules the bridge keeps, as a device would:
// - Java calls run on the calling thread. The engine's main thread may always call; any other
//   thread must AttachCurrentThread first (and detach when done) or the call is refused with
//   JavaThreadNotAttachedException.
// - A missing class or method is a JavaException like any other Java failure.
// - Handles own references: dispose them (or let them go) when done; the fake Android side
//   counts releases, so tests can check "released after the call, also on error".
// - Java answers by engine messages: the Java side calls SendEngineMessage (Engine::SendMessage)
//   with an object name or path, a method name and one text, from any thread; the message is
//   delivered on the main thread in the next frame.
//
// Example:
//
//   using namespace Platform::Android;
//   auto activity = JavaBridge::CurrentActivity();
//   auto twin = activity->Call<std::shared_ptr<JavaObject>>("getUnlinkAgent",
//                                                           "com.korvane.sdk.agent.AndroidAccountAgent");
//   if (twin) twin->Call("callLinkAgent", "AgentHub/AndroidAccountAgent_0", params_json);
//   activity->Call("callInitSdk");
//
//   JavaClass util("com.korvanesdk.sdkbridge.util.NativeUtil");
//   int64_t total = util.CallStatic<int64_t>("getTotalMemory");
//
//   auto task = std::make_shared<JavaProxy>("java.lang.Runnable");
//   task->On("run", [] { /* on the Android UI thread */ });
//   activity->Call("runOnUiThread", task);
//
//   // Off the main thread:
//   bool attached = JavaBridge::AttachCurrentThread() == 0;
//   try { /* Java calls */ } catch (...) { if (attached) JavaBridge::DetachCurrentThread(); throw; }
//   if (attached) JavaBridge::DetachCurrentThread();
//
//   try {
//     JavaClass("com.korvane.sdk.agent.GooglePlaySpecialAgent");
//   } catch (const JavaException& e) {
//     if (e.Is(JavaErrors::kClassNotFound)) { /* not a Google build */ }
//   }
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/android/java_backend.h"
#include "platform/android/java_class.h"
#include "platform/android/java_exception.h"
#include "platform/android/java_object.h"
#include "platform/android/java_proxy.h"
#include "platform/android/java_value.h"

namespace Platform::Android {

// The engine's Android player class and its static field holding the current activity.
inline constexpr std::string_view kPlayerClassName = "com.korvane.engine.Player";
inline constexpr std::string_view kCurrentActivityField = "currentActivity";

class JavaBridge {
 public:
  // Attaches the calling thread to the Java VM; 0 on success. Attaching an attached thread
  // (or the main thread) succeeds and changes nothing.
  static int AttachCurrentThread();
  // Detaches the calling thread; never detach a thread you did not attach (the main thread
  // least of all).
  static int DetachCurrentThread();

  // The static "currentActivity" of the player class: a new handle on every call, null when
  // the player has none; JavaException when the player class is missing.
  static std::shared_ptr<JavaObject> CurrentActivity();

  // Where the Java side's callbacks land: an engine message to the object named (or at the
  // path) target, delivered on the main thread. Safe from any thread.
  static void SendEngineMessage(std::string target, std::string method, std::string text);
};

}  // namespace Platform::Android
