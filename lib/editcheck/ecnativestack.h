#pragma once

// True when less than a safety reserve is left on the calling thread's stack.
// The parser and the compiler of edit checks recurse with the nesting of the
// checks' source; they stop with an error here instead of overflowing the stack.
bool ecNativeStackLow();
