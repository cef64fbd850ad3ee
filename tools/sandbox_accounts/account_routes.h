// The account service of the sandbox backend: enough of "/UserAuth/" and "/UserProfile/" for
// the demo to sign in as a guest after the boot and renew that session at the next start.
//
//   httplib::Server server;
//   Korvane::Sandbox::AddAccountRoutes(server);          // beside the game-backend routes
//   server.listen("127.0.0.1", port);
//
// Routes (POST, JSON bodies as the account clients send them):
//   /UserAuth/Login                 guest credentials only: a new guest gets a new account,
//                                   a known "guestId" its own one again; other login types are
//                                   refused as invalid arguments
//   /UserProfile/GetUserProfile     the account of the bearer token; 10001 for an unknown one
//   /UserProfile/Logout             forgets the bearer token
//
// The accounts live in memory for the life of the server. Tokens are random; nothing is
// logged. Handlers run on the server's threads and share one lock.
#pragma once

namespace httplib {
class Server;
}

namespace Korvane::Sandbox {

void AddAccountRoutes(httplib::Server& server);

}  // namespace Korvane::Sandbox
