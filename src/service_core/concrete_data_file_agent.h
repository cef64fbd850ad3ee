// The one implementation of both data agents: preferences in the engine's stored settings,
// files in the file system. It keeps no state of its own.
//
// Preferences: every change (set, delete, delete all) is saved to disk at once. Objects are
// stored as indented JSON text through JsonHelper.
//
// Files:
// - WriteFile refuses a path inside the streaming assets ("无法在非编辑器平台中向streamingAssetsPath写入数据"),
//   WriteByte one outside the persistent data path ("无法在非编辑器平台中向persistentDataPath以外的路径写入数据"):
//   the refusal is an error log and nothing is written. Paths are compared after "." and ".."
//   are folded, by whole components, so "persistent/../x" and a sibling "persistent2" are
//   outside. Writes replace the file atomically (mode 0600) and make missing folders.
// - ReadFile reads a streaming asset through the engine's blocking asset read and any other
//   path from the file system (FileNotFoundException when it is missing). ReadByte reads any
//   path the way the engine's web request would: a path that cannot be read is logged and
//   gives no bytes.
#pragma once

#include "service_core/i_data_agent.h"
#include "service_core/i_file_agent.h"

namespace Korvane::Services::Core::Libs {

class ConcreteDataFileAgent : public IDataAgent, public IFileAgent {
 public:
  // ---- IDataAgent ----
  bool HasKey(const std::string& key) override;
  void SetInt(const std::string& key, int32_t value) override;
  int32_t GetInt(const std::string& key, int32_t default_value) override;
  void SetString(const std::string& key, const std::string& value) override;
  std::string GetString(const std::string& key, const std::string& default_value) override;
  void SetFloat(const std::string& key, float value) override;
  float GetFloat(const std::string& key, float default_value) override;
  void DeleteKey(const std::string& key) override;
  void Save() override;
  void DeleteData() override;
  Platform::Json::Document GetObjectDocument(const std::string& key) override;
  void SetObjectDocument(const std::string& key, const Platform::Json::Document& document) override;

  // ---- IFileAgent ----
  // The Android activity's files directory, asked each time; on any failure the error is
  // logged and the engine's persistent data path is given.
  std::string InternalPersistentPath() override;
  void WriteFile(const std::string& path, const std::string& contents) override;
  std::string ReadFile(const std::string& path) override;
  void WriteByte(const std::string& path, const std::string& contents) override;
  std::string ReadByte(const std::string& path) override;
  bool Exists(const std::string& path) override;
  // A missing file is not an error; IOException when it cannot be removed.
  void DeleteFile(const std::string& path) override;
  void WriteObjectDocument(const Platform::Json::Document& document, const std::string& path) override;
  Platform::Json::Document ReadObjectDocument(const std::string& path) override;
};

}  // namespace Korvane::Services::Core::Libs
