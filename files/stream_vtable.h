// Exports a class's virtual table as data: callers and plug-ins see the address of slot 0,
// which lies 8 bytes into the compiler's table (past offset-to-top and the type info).
// Use it in the translation unit that emits the table (the one defining slot 0).
#pragma once

#if defined(_WIN32)
// COFF symbols of C names carry one leading underscore; the .def drops it again.
#define ORV_EXPORT_VTABLE(cls, table) asm(".globl __vtbl_" #cls "\n\t.set __vtbl_" #cls ", _" #table "+8")
#else
#define ORV_EXPORT_VTABLE(cls, table) asm(".globl _vtbl_" #cls "\n\t.set _vtbl_" #cls ", " #table "+8")
#endif
