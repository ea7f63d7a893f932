#pragma once
#include <cstdint>

// The moments the event loop must wake for. Whatever waits for a moment - a
// tick deadline, the clock's next second, a screen update held back - says
// so in each pass that finds it not yet come; the loop then sleeps until
// the earliest of them or until input arrives, and forgets them: the next
// pass asks again for what is still awaited. So an idle program wakes only
// when something is due.
void WakeAtTick(uint32_t tick);  // when the tick count reaches tick
void WakeInMilliseconds(int ms);
// Milliseconds from now to the earliest moment asked for since the last
// take, 0 when it has come, -1 when none was asked for; forgets them all.
int TakeWakeTimeout();
// The same, without forgetting them.
int WakeTimeout();
