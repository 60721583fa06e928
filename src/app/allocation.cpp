// The programs' global allocation: memory that cannot be had is a fatal
// error with its own message box, not an exception that nobody handles.
#include <cstdlib>
#include <new>

#include "app/fatal_error.h"

void* operator new(std::size_t size) {
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  tarnwick::FailAllocation(size);
}

void* operator new[](std::size_t size) { return operator new(size); }

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
