// The one-byte reason codes of MQTT 5 that this layer reports: the result of a CONNACK and the
// reason of a DISCONNECT. Log lines print them by name ("AdministrativeAction"); a value the
// standard does not define prints as its number.
#pragma once

#include <cstdint>
#include <string>

namespace Platform::Mqtt {

enum class ConnectResultCode : uint8_t {
  Success = 0,
  UnspecifiedError = 128,
  MalformedPacket = 129,
  ProtocolError = 130,
  ImplementationSpecificError = 131,
  UnsupportedProtocolVersion = 132,
  ClientIdentifierNotValid = 133,
  BadUserNameOrPassword = 134,
  NotAuthorized = 135,
  ServerUnavailable = 136,
  ServerBusy = 137,
  Banned = 138,
  BadAuthenticationMethod = 140,
  TopicNameInvalid = 144,
  PacketTooLarge = 149,
  QuotaExceeded = 151,
  PayloadFormatInvalid = 153,
  RetainNotSupported = 154,
  QoSNotSupported = 155,
  UseAnotherServer = 156,
  ServerMoved = 157,
  ConnectionRateExceeded = 159,
};

enum class DisconnectReason : uint8_t {
  NormalDisconnection = 0,
  DisconnectWithWillMessage = 4,
  UnspecifiedError = 128,
  MalformedPacket = 129,
  ProtocolError = 130,
  ImplementationSpecificError = 131,
  NotAuthorized = 135,
  ServerBusy = 137,
  ServerShuttingDown = 139,
  KeepAliveTimeout = 141,
  SessionTakenOver = 142,
  TopicFilterInvalid = 143,
  TopicNameInvalid = 144,
  ReceiveMaximumExceeded = 147,
  TopicAliasInvalid = 148,
  PacketTooLarge = 149,
  MessageRateTooHigh = 150,
  QuotaExceeded = 151,
  AdministrativeAction = 152,
  PayloadFormatInvalid = 153,
  RetainNotSupported = 154,
  QoSNotSupported = 155,
  UseAnotherServer = 156,
  ServerMoved = 157,
  SharedSubscriptionsNotSupported = 158,
  ConnectionRateExceeded = 159,
  MaximumConnectTime = 160,
  SubscriptionIdentifiersNotSupported = 161,
  WildcardSubscriptionsNotSupported = 162,
};

std::string NameOf(ConnectResultCode code);
std::string NameOf(DisconnectReason reason);

}  // namespace Platform::Mqtt
