// The lazy process-wide instance holder of the service core: the first read of Instance()
// makes the one T (through its default constructor, which T may keep private by befriending
// Singleton<T>); concurrent first readers wait for that one instance. It is never destroyed,
// so it outlives every static that might still log or cache through it at exit. The
// process-state reset makes it anew in place, so references to it stay valid.
#pragma once

#include <new>
#include <string>
#include <typeinfo>

#include "platform/base/process_state.h"

namespace Korvane::Services::Core::Libs {

template <typename T>
class Singleton {
 public:
  static T& Instance() {
    static T* instance = [] {
      T* made = new T();
      Platform::ProcessState::Register(std::string("service_core.singleton.") + typeid(T).name(),
                                       [made] {
                                         made->~T();
                                         new (made) T();
                                       });
      return made;
    }();
    return *instance;
  }

 protected:
  Singleton() = default;
};

}  // namespace Korvane::Services::Core::Libs
