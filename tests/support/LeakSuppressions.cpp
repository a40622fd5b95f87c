// Leak-checker exceptions of the test programs that draw (the toolkit's and
// the program's). The program itself, started by process tests, gets the
// same through tests/lsan.supp.
//
// fontconfig keeps character sets (of fonts and of its configuration files)
// behind encoded offsets instead of pointers, so the checker cannot see that
// they are still referenced, and cairo's font caches hold them until the
// process ends. The toolkit releases its own fontconfig objects at exit;
// what the checker still reports is allocated inside fontconfig.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
