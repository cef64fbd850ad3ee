// The runtime-permission check over the maker's bridge class, and the names of the Android
// runtime permissions it is asked about.
//
//   bool granted = PermissionUtil::CheckPermissions({PermissionUtil::AndroidPermissions::CAMERA,
//                                                    PermissionUtil::AndroidPermissions::RECORD_AUDIO});
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Halvern {

class PermissionUtil {
 public:
  static constexpr std::string_view kAndroidPermissionUtilClass = "com.korvanesdk.sdkbridge.util.PermissionUtil";

  // "android.permission." followed by the constant's own name.
  struct AndroidPermissions {
#define HALVERN_ANDROID_PERMISSION(name) static constexpr std::string_view name = "android.permission." #name
    HALVERN_ANDROID_PERMISSION(READ_CALENDAR);
    HALVERN_ANDROID_PERMISSION(WRITE_CALENDAR);
    HALVERN_ANDROID_PERMISSION(CAMERA);
    HALVERN_ANDROID_PERMISSION(WRITE_CONTACTS);
    HALVERN_ANDROID_PERMISSION(GET_ACCOUNTS);
    HALVERN_ANDROID_PERMISSION(READ_CONTACTS);
    HALVERN_ANDROID_PERMISSION(ACCESS_FINE_LOCATION);
    HALVERN_ANDROID_PERMISSION(ACCESS_COARSE_LOCATION);
    HALVERN_ANDROID_PERMISSION(RECORD_AUDIO);
    HALVERN_ANDROID_PERMISSION(READ_CALL_LOG);
    HALVERN_ANDROID_PERMISSION(READ_PHONE_STATE);
    HALVERN_ANDROID_PERMISSION(CALL_PHONE);
    HALVERN_ANDROID_PERMISSION(WRITE_CALL_LOG);
    HALVERN_ANDROID_PERMISSION(USE_SIP);
    HALVERN_ANDROID_PERMISSION(PROCESS_OUTGOING_CALLS);
    HALVERN_ANDROID_PERMISSION(ADD_VOICEMAIL);
    HALVERN_ANDROID_PERMISSION(BODY_SENSORS);
    HALVERN_ANDROID_PERMISSION(READ_SMS);
    HALVERN_ANDROID_PERMISSION(RECEIVE_WAP_PUSH);
    HALVERN_ANDROID_PERMISSION(RECEIVE_MMS);
    HALVERN_ANDROID_PERMISSION(RECEIVE_SMS);
    HALVERN_ANDROID_PERMISSION(SEND_SMS);
    HALVERN_ANDROID_PERMISSION(READ_EXTERNAL_STORAGE);
    HALVERN_ANDROID_PERMISSION(WRITE_EXTERNAL_STORAGE);
#undef HALVERN_ANDROID_PERMISSION
  };

  // True when every named permission is granted. The names travel joined by ";" (no trailing
  // separator). ArgumentException for an empty list; Java failures reach the caller.
  static bool CheckPermissions(const std::vector<std::string>& permissions);
};

}  // namespace Halvern
