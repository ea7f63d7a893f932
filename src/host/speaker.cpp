#include "host/speaker.h"
#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

void THostSpeaker::Beep() {
    // KDMKTONE takes the period in clock ticks of 1193180 Hz in the low word
    // and the length in milliseconds in the high word.
    const unsigned long tone = (50ul << 16) | (1193180ul / 2000ul);
    if (ioctl(STDOUT_FILENO, KDMKTONE, tone) == 0) return;
    ssize_t ignored = write(STDOUT_FILENO, "\a", 1);
    (void)ignored;
}
