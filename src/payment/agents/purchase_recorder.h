// The device's purchase records: one text per purchase, the name given, ";" and the local date
// and time ("yyyy-MM-dd HH:mm:ss"), appended and never removed, shown through the maker's Java
// page. For the game logic; nothing else in the system calls it.
//
//   PurchaseRecorder::RecordPurchase("60 Gems", orderId);   // saved at once
//   PurchaseRecorder::ShowRecords();
//
// The file persistent/"purchase_records.bytes" is the crypt-file form (Base64 of DES) of the
// indented JSON list, under the key setting kSecretKeySetting (its built-in value is the key
// the shipped files were written with), replaced atomically and readable by the app only. An
// empty or missing file is an empty list; one that does not decrypt is logged, moved aside to
// "purchase_records.bytes.unreadable" and read as an empty list, and the next record writes the
// file anew. One that is there but cannot be read (an I/O error) is logged and left alone: the
// list is empty and RecordPurchase and SaveRecords raise IOException for the life of the process.
//
// Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Halvern::Util {

class PurchaseRecorder {
 public:
  static constexpr std::string_view kSecretKeySetting = "halvern.purchase_recorder.secret_key";
  static constexpr const char* kPurchaseManagerClass = "com.korvanesdk.purchaserecorder.PurchaseManager";

  // persistent/"purchase_records.bytes".
  static std::string FilePath();
  // The records, loaded on first use.
  static std::vector<std::string>& records();
  // The key setting's value.
  static std::string secretKey();

  // Appends name, ";" and now (the order id is not part of it), then saves.
  static void RecordPurchase(const std::string& name, const std::string& orderId);
  // The static "showInfos"(current activity, records) of the maker's Java page; its errors
  // reach the caller, and every Java handle is released.
  static void ShowRecords();
  // The same page with any record texts.
  static void ShowInfos(const std::vector<std::string>& records);
  static void LoadRecords();
  static void SaveRecords();
};

}  // namespace Halvern::Util
