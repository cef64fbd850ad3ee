// One JSON file per record type under the app's internal files directory, with numbered
// variants: "<files>/<full name of T in lower case>.data", or "...name3.data" for index 3.
// Meant for the main thread; the statics are guarded all the same.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "agent_hub/util/file_util.h"
#include "agent_hub/util/json_util.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/base/text.h"
#include "platform/json/type_name.h"

namespace Halvern {

template <typename T>
class SerializedData {
 public:
  // The plain path, fixed on first use.
  static std::string Path() {
    std::lock_guard lock(Mutex());
    return PathLocked();
  }
  // Path, with index inserted before the last "." when index is 0 or more; logged.
  static std::string GetPath(int index) {
    std::lock_guard lock(Mutex());
    return GetPathLocked(index);
  }
  // The held record, loaded (at currentIndex) on first use.
  static T& data() {
    std::lock_guard lock(Mutex());
    if (!Data()) LoadLocked(currentIndex());
    return *Data();
  }
  // Reads the file of index; any failure is logged and leaves a new default record.
  static void Load(int index) {
    std::lock_guard lock(Mutex());
    LoadLocked(index);
  }
  // Writes data() to the file of index (a negative index: currentIndex).
  static void Save(int index = -1) {
    std::lock_guard lock(Mutex());
    if (!Data()) LoadLocked(currentIndex());
    JsonUtil::SaveJson(*Data(), GetPathLocked(index < 0 ? currentIndex() : index), true);
  }

  static int& currentIndex() { return Shared().index; }

 private:
  struct State {
    std::recursive_mutex mu;
    std::optional<T> data;
    std::string path;
    int index = -1;
  };
  // The path follows the app's folder of the time: the process-state reset forgets it with the
  // record.
  static State& Shared() {
    static State* state = [] {
      auto* made = new State;
      Platform::ProcessState::Register("agent_hub.serialized_data." + Platform::TypeFullName<T>(), [made] {
        std::lock_guard lock(made->mu);
        made->data.reset();
        made->path.clear();
        made->index = -1;
      });
      return made;
    }();
    return *state;
  }
  static std::recursive_mutex& Mutex() { return Shared().mu; }
  static std::optional<T>& Data() { return Shared().data; }
  static std::string PathLocked() {
    std::string& path = Shared().path;
    if (path.empty())
      path = FileUtil::InternalPersistentPath() + "/" + Platform::Text::ToLowerAscii(Platform::TypeFullName<T>()) + ".data";
    return path;
  }
  static std::string GetPathLocked(int index) {
    std::string path = PathLocked();
    if (index >= 0) {
      size_t dot = path.rfind('.');
      path.insert(dot == std::string::npos ? path.size() : dot, std::to_string(index));
    }
    Platform::Log::Info(path);
    return path;
  }
  static void LoadLocked(int index) {
    currentIndex() = index;
    try {
      Data() = JsonUtil::LoadJson<T>(GetPathLocked(index));
    } catch (const std::exception&) {
      Platform::Log::Error(Platform::DescribeException(std::current_exception()));
    }
    if (!Data()) {
      Platform::Log::Error("Load Data " + Platform::TypeShortName<T>() + " Fail, Create New. ");
      Data().emplace();
    }
  }
};

}  // namespace Halvern
