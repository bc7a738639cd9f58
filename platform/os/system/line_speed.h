#pragma once
// A serial line's rate in bits a second, any rate the driver takes (termios
// has names only for some: 28 800 has none, yet receivers use it).
namespace plat {

// Input and output rate of the open line; false when the line refuses it.
bool SetLineSpeed(int fd, int baud);
// The line's input rate; -1 when it cannot be read.
int GetLineSpeed(int fd);

}  // namespace plat
