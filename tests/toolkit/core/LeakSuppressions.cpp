// Leak-checker exceptions of the toolkit test program.
//
// fontconfig keeps character sets (of fonts and of its configuration files)
// behind encoded offsets instead of pointers, so the checker cannot see that
// they are still referenced, and cairo's font caches hold them until the
// process ends. The toolkit releases its own fontconfig objects at exit;
// what the checker still reports is allocated inside fontconfig.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
