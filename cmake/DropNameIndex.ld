/* GCC writes a name index (.debug_gnu_pubnames, .debug_gnu_pubtypes) for
   every split unit, even when told not to. Only a linker building a gdb
   index reads it, and it was half of each linked program's debug
   information: the links drop it. INSERT keeps the default layout. */
SECTIONS
{
  /DISCARD/ : { *(.debug_gnu_pubnames) *(.debug_gnu_pubtypes) }
}
INSERT AFTER .text;
