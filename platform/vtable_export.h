// Exports a class's virtual table as data that points at its first slot, as callers and drivers
// expect, rather than at the compiler's table header (offset-to-top and type info, 8 bytes).
// Use it in the translation unit that emits the table (the one defining the class's first
// non-inline virtual function), with the table's mangled name as a string, and list
// `_vtbl_<class>` in the binding table.
//
// Both builds define the symbol, so that host tests can compare live objects with it too (the
// stream classes' header declares their tables in both). Only the spelling differs: COFF symbols
// of C names carry one leading underscore, which the .def drops again; ELF symbols carry none.
#pragma once

#if defined(_WIN32)
#  define ORVANE_EXPORT_VTABLE(cls, mangled) \
      asm(".globl __vtbl_" #cls "\n\t.set __vtbl_" #cls ", _" mangled "+8")
#else
#  define ORVANE_EXPORT_VTABLE(cls, mangled) asm(".globl _vtbl_" #cls "\n\t.set _vtbl_" #cls ", " mangled "+8")
#endif
