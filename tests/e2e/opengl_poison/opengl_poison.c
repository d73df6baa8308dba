/* A stand-in for every OpenGL library (libGL, libEGL, libGLX, libOpenGL,
 * libGLESv2) that ends the process the moment it is loaded, with a line
 * that says so and exit code 97.  Found first through LD_LIBRARY_PATH, it
 * makes any use of OpenGL by the program a loud failure, as on a system
 * that has no OpenGL at all. */
#include <string.h>
#include <unistd.h>

__attribute__((constructor)) static void EndTheProcess(void) {
  static const char line[] = "opengl_poison: the program loaded an OpenGL library\n";
  ssize_t written = write(2, line, strlen(line));
  (void)written;
  _exit(97);
}
