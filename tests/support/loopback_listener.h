#pragma once

// A listening TCP socket on 127.0.0.1 at a port the kernel picks, for the
// scripted servers of the tests, the benchmarks and the fuzz targets.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace tarvela::testing {

struct LoopbackListener {
  int fd = -1;
  std::uint16_t port = 0;
  sockaddr_in address{};  // where it listens, to connect to
};

// Throws std::runtime_error when the socket cannot be made to listen.
inline LoopbackListener listen_on_loopback(int backlog) {
  LoopbackListener l;
  l.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  l.address.sin_family = AF_INET;
  l.address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof l.address;
  if (l.fd < 0 || ::bind(l.fd, reinterpret_cast<sockaddr*>(&l.address), length) != 0 ||
      ::listen(l.fd, backlog) != 0 ||
      ::getsockname(l.fd, reinterpret_cast<sockaddr*>(&l.address), &length) != 0) {
    if (l.fd >= 0) ::close(l.fd);
    throw std::runtime_error("cannot listen on loopback");
  }
  l.port = ntohs(l.address.sin_port);
  return l;
}

}  // namespace tarvela::testing
