/*
 * Turns the exception a guarded raise caught into one error line of the service core's log, its
 * description filled into the text.
 */
#include "accounts/sdk/ui_hubs/handler_list.h"

#include "platform/base/text.h"
#include "service_core/log_helper.h"

namespace Korvane::Services::Accounts::Utils {

void LogGuardedFailure(std::string_view text, const std::exception_ptr& error) {
  Core::Libs::LogHelper::Instance().LogError(Platform::Text::FormatIndexed(text, {Platform::DescribeException(error)}));
}

}  // namespace Korvane::Services::Accounts::Utils
