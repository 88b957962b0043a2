#pragma once

#include <netinet/in.h>

// A port of 127.0.0.1 that was free a moment ago, for a socket of the type (SOCK_DGRAM,
// SOCK_STREAM); its address, port included, goes into *address when given.
int FreeLoopbackPort(int type, sockaddr_in* address = nullptr);
