#pragma once

// Sets the rate of both directions of a terminal line to exactly `baudRate`, standard or not,
// leaving every other line setting as it is. False when the line refuses it.
//
// Kept apart from the rest of the port because the kernel's termios2 definitions cannot share a
// file with <termios.h>, and the C library's speed calls know only the standard rates.
bool SetLineSpeed(int fd, unsigned baudRate);
