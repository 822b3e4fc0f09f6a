#pragma once

#include <string>
#include <vector>

#include "unix_socket.h"

struct ServerPlace {
    std::string socket;
    std::string lock;  // serialises starts, so two first compiles start one server
    std::string log;   // the server's own output
};

// A connection to the server listening at PLACE.socket. When none listens, a
// socket left by a crashed server is removed and COMMAND, with the socket
// path appended, is started as a detached server. Invalid when no server of
// this user answers before DEADLINE or the start-up limit.
UniqueFd ConnectOrStartServer(const ServerPlace& place, const std::vector<std::string>& command, Deadline deadline);
