// Preloaded into the window under the leak checker: shared libraries stay loaded to the
// end, so what a GL driver still holds at exit is seen as held (and, were it lost, named
// by its library) instead of lying in an unloaded "<unknown module>".
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
