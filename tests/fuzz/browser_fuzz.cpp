// A browser's bytes on its connection: requests, and a page's messages after one of them has opened a session; on real
// sockets and a hand-set time. The input begins with a count and so many steps, a byte each, in which the rest is sent:
//
//   bits 0 to 5  n: the next n² + 1 bytes      bit 6  then some seconds pass      bit 7  then what came back is read
//
// The steps are gone through until all is sent.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fakes/fake_platform.h"
#include "gateway/gateway.h"
#include "wire.h"

namespace orbelcast {

namespace {

constexpr int kMostSteps = 256;

/// The gateway, and all that it uses.
struct World {
  fakes::FakePlatform fakes;
  fuzz::WireQueue wire{fakes.queue};
  FiberLoop loop{wire};
  fakes::FakeHttp http{loop};
  Platform with_loop = fakes.platform.With(loop);
  Platform platform = with_loop.With(http);

  World() {
    http.route = [](const std::string& url) -> std::optional<fakes::Answer> {
      fakes::Answer answer{.headers = {}, .body = {255, 216, 9, 4, 3}};
      answer.never = url.find("never") != std::string::npos;
      return answer;
    };
  }
  void Handle(int rounds) {
    for (int round = 0; round < rounds; ++round) wire.HandleDue();
  }
};

/// The browser's end; −1 where there is no port left for it.
int ConnectTo(int port) {
  const int link = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(link, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return link;
  close(link);
  return -1;
}

/// Ends it at once, and leaves no port behind that waits.
void Reset(int link) {
  const linger at_once{.l_onoff = 1, .l_linger = 0};
  setsockopt(link, SOL_SOCKET, SO_LINGER, &at_once, sizeof at_once);
  close(link);
}

void ReadAll(int link) {
  char bytes[65536];
  while (recv(link, bytes, sizeof bytes, MSG_DONTWAIT) > 0) {
  }
}

void SendInSteps(World& world, int link, std::string_view steps, std::string_view bytes) {
  for (int count = 0; count < kMostSteps && !bytes.empty(); ++count) {
    const auto step = static_cast<unsigned char>(steps.empty() ? 0x3F : steps[count % steps.size()]);
    const std::size_t length = std::min<std::size_t>((step & 0x3FU) * (step & 0x3FU) + 1, bytes.size());
    if (send(link, bytes.data(), length, MSG_NOSIGNAL | MSG_DONTWAIT) < 0) return;
    bytes.remove_prefix(length);
    world.Handle(4);
    if ((step & 0x40U) != 0) world.fakes.queue.Block(std::chrono::seconds(8));
    if ((step & 0x80U) != 0) ReadAll(link);
  }
}

}  // namespace

}  // namespace orbelcast

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbelcast;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.empty()) return 0;
  const std::size_t count = std::min<std::size_t>(static_cast<unsigned char>(input.front()) % 16, input.size() - 1);
  const std::string_view steps = input.substr(1, count);
  World world;
  {
    GatewaySettings settings;
    settings.sessions = 2;
    settings.named.Add("yard", "http://ann:secret@camera:8080");
    Gateway gateway(world.platform, settings);
    const int link = ConnectTo(gateway.Listen("127.0.0.1", 0));
    if (link < 0) return 0;
    world.Handle(2);
    SendInSteps(world, link, steps, input.substr(1 + count));
    world.Handle(16);
    Reset(link);
    world.Handle(4);
  }
  world.loop.EndHandlers();
  world.Handle(16);
  return 0;
}
