// Exports a class's virtual table as data that points at its first slot, as callers and drivers
// expect, rather than at the compiler's table header (offset-to-top and type info, 8 bytes).
// Use it in the translation unit that emits the table; list `_vtbl_<class>` in the binding table.
#pragma once

#if defined(_WIN32)
#  define ORVANE_EXPORT_VTABLE(cls, mangled) \
      asm(".globl __vtbl_" #cls "\n\t.set __vtbl_" #cls ", _" mangled "+8")
#else
#  define ORVANE_EXPORT_VTABLE(cls, mangled) static_assert(true, "")
#endif
