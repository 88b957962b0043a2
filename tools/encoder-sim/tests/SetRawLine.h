#pragma once

// Configures fd the way the program configures its port: raw 8N1 at any rate (14400 has no
// Bnnn constant, hence termios2). False when fd is not a terminal.
bool SetRawLine(int fd, unsigned baud);
