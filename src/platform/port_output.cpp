#include "platform/port_output.h"

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
#include <sys/io.h>
#define ZYMATRON_HAVE_PORT_IO 1
#endif

void SystemPortOutput::Out32([[maybe_unused]] uint16_t port, [[maybe_unused]] uint8_t value) {
#ifdef ZYMATRON_HAVE_PORT_IO
  if (ioperm(port, 1, 1) == 0) outb(value, port);
#endif
}
