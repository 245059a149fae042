// What Emscripten's C library leaves out of the calls files/FileIo.cpp makes
// when it saves over a file, answered as a file system without extended
// attributes or preallocation answers them. The page's files live in the
// memory file system only until they are handed to the browser.
#include <sys/types.h>

#include <cerrno>

extern "C" {

int fallocate(int, int, off_t, off_t) {
    errno = EOPNOTSUPP;
    return -1;
}

ssize_t flistxattr(int, char*, size_t) { return 0; }
ssize_t llistxattr(const char*, char*, size_t) { return 0; }

}  // extern "C"
