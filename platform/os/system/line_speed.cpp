// The kernel's termios2 with BOTHER: this file must not see <termios.h>,
// whose struct termios clashes with the kernel's.
#include "platform/os/system/line_speed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace plat {

bool SetLineSpeed(int fd, int baud) {
  struct termios2 tio {};
  if (baud <= 0 || ioctl(fd, TCGETS2, &tio) != 0) return false;
  // No input rate of its own (CIBAUD 0): it follows the output rate, also
  // when a named rate is set later through termios.
  tio.c_cflag &= ~static_cast<tcflag_t>(CBAUD | CIBAUD);
  tio.c_cflag |= BOTHER;
  tio.c_ispeed = static_cast<speed_t>(baud);
  tio.c_ospeed = static_cast<speed_t>(baud);
  return ioctl(fd, TCSETS2, &tio) == 0;
}

int GetLineSpeed(int fd) {
  struct termios2 tio {};
  if (ioctl(fd, TCGETS2, &tio) != 0) return -1;
  return static_cast<int>(tio.c_ispeed);
}

}  // namespace plat
