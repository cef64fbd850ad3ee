// The lazy process-wide instance holder of the service core: the first read of Instance()
// makes the one T (through its default constructor, which T may keep private by befriending
// Singleton<T>); concurrent first readers wait for that one instance. It is never destroyed,
// so it outlives every static that might still log or cache through it at exit.
#pragma once

namespace Korvane::Services::Core::Libs {

template <typename T>
class Singleton {
 public:
  static T& Instance() {
    static T* instance = new T();
    return *instance;
  }

 protected:
  Singleton() = default;
};

}  // namespace Korvane::Services::Core::Libs
