#pragma once
// The program's heap in the kernel's large pages where it offers them on
// request: a start-up touches some thousand fresh heap pages, and on a
// virtual machine each first touch of a small page costs more than clearing
// a large one.

namespace plat {

// Once, first thing in main (before threads): the heap grows in large steps
// and the step made now is advised as large pages. A hint only: nothing
// changes where the system or the allocator lacks it.
void UseLargeHeapPages();

}  // namespace plat
