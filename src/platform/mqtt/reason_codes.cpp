/*
 * Turns MQTT reason codes into text for logs. Each enum has its own table in an overload of Name,
 * which yields null for a value without an enumerator. NameOrNumber picks the overload by type and
 * falls back to the decimal number, and the two public functions merely forward to it. Nothing is
 * allocated or shared until the final string is built, so the functions can be called from any
 * thread.
 */
#include "platform/mqtt/reason_codes.h"

namespace Platform::Mqtt {
namespace {

// The strings repeat the enumerators, so a new code needs a line here as well; without one it
// would print as a number. The switch has no default, which lets compilers that check enum
// switches point out a forgotten case.
const char* Name(ConnectResultCode code) {
  switch (code) {
    case ConnectResultCode::Success: return "Success";
    case ConnectResultCode::UnspecifiedError: return "UnspecifiedError";
    case ConnectResultCode::MalformedPacket: return "MalformedPacket";
    case ConnectResultCode::ProtocolError: return "ProtocolError";
    case ConnectResultCode::ImplementationSpecificError: return "ImplementationSpecificError";
    case ConnectResultCode::UnsupportedProtocolVersion: return "UnsupportedProtocolVersion";
    case ConnectResultCode::ClientIdentifierNotValid: return "ClientIdentifierNotValid";
    case ConnectResultCode::BadUserNameOrPassword: return "BadUserNameOrPassword";
    case ConnectResultCode::NotAuthorized: return "NotAuthorized";
    case ConnectResultCode::ServerUnavailable: return "ServerUnavailable";
    case ConnectResultCode::ServerBusy: return "ServerBusy";
    case ConnectResultCode::Banned: return "Banned";
    case ConnectResultCode::BadAuthenticationMethod: return "BadAuthenticationMethod";
    case ConnectResultCode::TopicNameInvalid: return "TopicNameInvalid";
    case ConnectResultCode::PacketTooLarge: return "PacketTooLarge";
    case ConnectResultCode::QuotaExceeded: return "QuotaExceeded";
    case ConnectResultCode::PayloadFormatInvalid: return "PayloadFormatInvalid";
    case ConnectResultCode::RetainNotSupported: return "RetainNotSupported";
    case ConnectResultCode::QoSNotSupported: return "QoSNotSupported";
    case ConnectResultCode::UseAnotherServer: return "UseAnotherServer";
    case ConnectResultCode::ServerMoved: return "ServerMoved";
    case ConnectResultCode::ConnectionRateExceeded: return "ConnectionRateExceeded";
  }
  // Reachable in practice: a byte from the network can be cast to the enum without matching an
  // enumerator, for example 139, which ConnectResultCode does not define.
  return nullptr;
}

// Kept apart from the connect table because the two sets differ: 139 is ServerShuttingDown here
// but has no name there, while 133 is named there and not here.
const char* Name(DisconnectReason reason) {
  switch (reason) {
    case DisconnectReason::NormalDisconnection: return "NormalDisconnection";
    case DisconnectReason::DisconnectWithWillMessage: return "DisconnectWithWillMessage";
    case DisconnectReason::UnspecifiedError: return "UnspecifiedError";
    case DisconnectReason::MalformedPacket: return "MalformedPacket";
    case DisconnectReason::ProtocolError: return "ProtocolError";
    case DisconnectReason::ImplementationSpecificError: return "ImplementationSpecificError";
    case DisconnectReason::NotAuthorized: return "NotAuthorized";
    case DisconnectReason::ServerBusy: return "ServerBusy";
    case DisconnectReason::ServerShuttingDown: return "ServerShuttingDown";
    case DisconnectReason::KeepAliveTimeout: return "KeepAliveTimeout";
    case DisconnectReason::SessionTakenOver: return "SessionTakenOver";
    case DisconnectReason::TopicFilterInvalid: return "TopicFilterInvalid";
    case DisconnectReason::TopicNameInvalid: return "TopicNameInvalid";
    case DisconnectReason::ReceiveMaximumExceeded: return "ReceiveMaximumExceeded";
    case DisconnectReason::TopicAliasInvalid: return "TopicAliasInvalid";
    case DisconnectReason::PacketTooLarge: return "PacketTooLarge";
    case DisconnectReason::MessageRateTooHigh: return "MessageRateTooHigh";
    case DisconnectReason::QuotaExceeded: return "QuotaExceeded";
    case DisconnectReason::AdministrativeAction: return "AdministrativeAction";
    case DisconnectReason::PayloadFormatInvalid: return "PayloadFormatInvalid";
    case DisconnectReason::RetainNotSupported: return "RetainNotSupported";
    case DisconnectReason::QoSNotSupported: return "QoSNotSupported";
    case DisconnectReason::UseAnotherServer: return "UseAnotherServer";
    case DisconnectReason::ServerMoved: return "ServerMoved";
    case DisconnectReason::SharedSubscriptionsNotSupported: return "SharedSubscriptionsNotSupported";
    case DisconnectReason::ConnectionRateExceeded: return "ConnectionRateExceeded";
    case DisconnectReason::MaximumConnectTime: return "MaximumConnectTime";
    case DisconnectReason::SubscriptionIdentifiersNotSupported: return "SubscriptionIdentifiersNotSupported";
    case DisconnectReason::WildcardSubscriptionsNotSupported: return "WildcardSubscriptionsNotSupported";
  }
  return nullptr;
}

// Must follow both overloads of Name in the reading order. As an example, 135 gives
// "NotAuthorized" for either enum, and 133 as a DisconnectReason gives "133". The cast is needed
// because a scoped enum does not convert to a number by itself.
template <typename E>
std::string NameOrNumber(E value) {
  const char* name = Name(value);
  return name ? name : std::to_string(static_cast<int>(value));
}

}  // namespace

std::string NameOf(ConnectResultCode code) { return NameOrNumber(code); }
std::string NameOf(DisconnectReason reason) { return NameOrNumber(reason); }

}  // namespace Platform::Mqtt
