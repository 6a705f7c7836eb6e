// Stand-ins for the name lookups that GoogleTest's result streaming (--gtest_stream_result_to) makes,
// linked into GoogleTest only in the static i686 Linux build, which never streams results to a socket.
// glibc's static getaddrinfo would need glibc's shared libraries at run time, and its link says so.
#include <netdb.h>

extern "C" {

int getaddrinfo(const char*, const char*, const struct addrinfo*, struct addrinfo** res) {
  *res = nullptr;
  return EAI_FAIL;
}

void freeaddrinfo(struct addrinfo*) {}

const char* gai_strerror(int) { return "name lookup not built into this static test program"; }

}  // extern "C"
