// Emscripten's libc declares mount and umount2 but has neither; the browser build mounts nothing,
// so the checks that would mount a small disk learn that they cannot, as on a system without it.
#include <sys/mount.h>

#include <cerrno>

extern "C" int mount(const char*, const char*, const char*, unsigned long, const void*) {
    errno = ENOSYS;
    return -1;
}

extern "C" int umount2(const char*, int) {
    errno = ENOSYS;
    return -1;
}
