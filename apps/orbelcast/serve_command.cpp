#include <malloc.h>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "assembly/headless_platform.h"
#include "common/access.h"
#include "common/command_line.h"
#include "common/credentials_file.h"
#include "common/stop_signals.h"
#include "gateway/gateway.h"
#include "orbelcast/commands.h"
#include "toolkit/ascii.h"

namespace orbelcast {

namespace {

constexpr int kUsualPort = 8090;

struct ServeOptions {
  GatewaySettings gateway{};
  std::string certificate_file{};
  std::string key_file{};
  bool behind_proxy = false;
  std::string address = "127.0.0.1";
  int port = kUsualPort;
};

void TakeServer(ServeOptions& options, const std::string& text) {
  if (!options.gateway.servers.Add(text)) {
    throw UsageError("--allow", "a camera server is HOST, HOST:PORT or HOST:*");
  }
}

void TakeOrigin(ServeOptions& options, const std::string& text) {
  std::string origin = LowerCase(text);
  const bool known = origin.starts_with("http://") || origin.starts_with("https://");
  if (!known || origin.find('/', origin.find("//") + 2) != std::string::npos) {
    throw UsageError("--allow-origin", "an origin is http://HOST or https://HOST, with :PORT where it has one");
  }
  options.gateway.origins.push_back(std::move(origin));
}

/// The content that `read` has read for that option; warns where other users may read the file as well.
template <class Content>
Content Private(const CommandLine& command, const std::string& option, const std::string& file,
                const std::function<Content()>& read) {
  try {
    Content content = read();
    if (content.readable_by_others) WarnOfReaders(command, file);
    return content;
  } catch (const CredentialsError& error) {
    throw UsageError(option, error.what());
  }
}

void TakeLogins(ServeOptions& options, const CommandLine& command, const std::string& file) {
  options.gateway.logins = Private<Logins>(command, "--credentials", file, [&] { return ReadLogins(file); }).logins;
}

void TakeNamedServers(ServeOptions& options, const CommandLine& command, const std::string& file) {
  Private<SecretLines>(command, "--servers", file, [&] {
    SecretLines read = ReadSecretLines(file, "expected a line 'NAME = http://USER:PASSWORD@HOST:PORT'");
    for (const SecretLine& line : read.lines) {
      if (const auto problem = options.gateway.named.Add(line.key, line.value)) {
        throw CredentialsError(line.where + *problem);
      }
    }
    return read;
  });
}

/// Throws UsageError where a file cannot be read.
TlsIdentity ReadIdentity(const ServeOptions& options, const CommandLine& command) {
  try {
    TlsIdentity identity{.certificate_chain = ReadSecretText(options.certificate_file).text, .private_key = {}};
    identity.private_key =
        Private<SecretText>(command, "--key", options.key_file, [&] { return ReadSecretText(options.key_file); }).text;
    return identity;
  } catch (const CredentialsError& error) {
    throw UsageError("--certificate", error.what());
  }
}

bool IsLoopback(const std::string& address) {
  return address == "::1" || address.starts_with("127.");
}

/// Checks the options together, and reads the certificate that they name.
void CheckAll(ServeOptions& options, const CommandLine& command) {
  if (options.gateway.servers.Texts().empty() && options.gateway.named.Empty()) {
    throw UsageError("at least one of --allow and --servers is needed: the camera servers that pages may see");
  }
  if (!options.certificate_file.empty()) options.gateway.tls = ReadIdentity(options, command);
  const bool readable = !options.gateway.tls && !IsLoopback(options.address) && !options.behind_proxy;
  if (readable && !options.gateway.logins.empty()) {
    throw UsageError(
        "--credentials",
        "people's passwords would be sent readably. Give --certificate and --key, or --behind-proxy where a "
        "proxy before the gateway speaks https");
  }
}

/// From this size on memory is the system's again when it is free. Left to itself, the C library raises the size to
/// that of the largest picture, and sessions that come and go leave holes.
constexpr int kLargeBytes = 128 * 1024;

/// Reads the certificate and its key again; what cannot be used changes nothing.
void Renew(Gateway& gateway, const ServeOptions& options, const CommandLine& command) {
  try {
    gateway.Renew(ReadIdentity(options, command));
    std::cerr << "orbelcast serve: the certificate was read again\n";
  } catch (const std::exception& error) {
    std::cerr << "orbelcast serve: the certificate stays as it was: " << error.what() << '\n';
  }
}

ExitStatus Serve(const ServeOptions& options, const CommandLine& command) {
  ::mallopt(M_MMAP_THRESHOLD, kLargeBytes);
  HeadlessPlatform platform;
  platform.AskOnly(
      [&servers = options.gateway.servers, &named = options.gateway.named](std::string_view host, int port) {
        return servers.Allow(host, port) || named.Allow(host, port);
      });
  bool stopped = false;
  std::optional<Gateway> gateway;
  std::function<void()> renew;
  if (options.gateway.tls) {
    renew = [&] {
      if (gateway) Renew(*gateway, options, command);
    };
  }
  const StopSignals signals(
      platform.Get().loop.Queue(), [&stopped] { stopped = true; }, renew);
  try {
    gateway.emplace(platform.Get(), options.gateway);
    const int port = gateway->Listen(options.address, options.port);
    const bool bracketed = options.address.find(':') != std::string::npos;
    std::cout << (options.gateway.tls ? "https://" : "http://")
              << (bracketed ? "[" + options.address + "]" : options.address) << ":" << port << "/" << std::endl;
  } catch (const std::exception& error) {
    std::cerr << "orbelcast serve: " << error.what() << '\n';
    return kFailed;
  }
  while (!stopped) platform.Get().loop.Queue().HandleNext();
  return kWorked;
}

}  // namespace

CommandRun BuildServe(CommandLine& command) {
  command.Footer(
      "Prints the address of a page with the player. Other pages load the elements from there\n"
      "(docs/web.md); docs/gateway.md is for who runs it.\n\n"
      "SIGHUP makes it read --certificate and --key again.\n\n"
      "Exit status: 0 it was ended by SIGINT or SIGTERM; 1 it could not listen; 2 wrong usage.");
  const auto options = std::make_shared<ServeOptions>();
  command
      .AddList(
          "--allow", [options](const std::string& text) { TakeServer(*options, text); },
          "A camera server that pages may see: HOST (ports 80 and 443), HOST:PORT or HOST:* (any number of them)")
      .ValueName("SERVER");
  command
      .AddText(
          "--servers", [options, &command](const std::string& file) { TakeNamedServers(*options, command, file); },
          "A file with camera servers whose addresses and logins pages never see: lines \"NAME = "
          "http://USER:PASSWORD@HOST:PORT\"")
      .ValueName("FILE");
  command
      .AddList(
          "--allow-origin", [options](const std::string& text) { TakeOrigin(*options, text); },
          "Pages of other origins that may use the gateway, such as https://example.org")
      .ValueName("ORIGIN");
  command
      .AddText("--listen", options->address,
               "The numeric address to listen at (default: 127.0.0.1, this machine alone)")
      .ValueName("ADDRESS");
  command
      .AddNumber("--port", options->port, 0, AllowedServers::kMaxPort,
                 "The port; 0 is one that the system picks (default: 8090)")
      .ValueName("PORT");
  command
      .AddText(
          "--credentials", [options, &command](const std::string& file) { TakeLogins(*options, command, file); },
          "A file with the logins of people: lines \"user = NAME\" and \"password = TEXT\", any number of both")
      .ValueName("FILE");
  const Option certificate =
      command
          .AddText("--certificate", options->certificate_file,
                   "Serve https: a PEM file with the certificate, and those that lead from it to a known one")
          .ValueName("FILE");
  const Option key =
      command.AddText("--key", options->key_file, "A PEM file with the certificate's key, without a passphrase")
          .ValueName("FILE")
          .Needs(certificate);
  Option(certificate).Needs(key);
  command.AddFlag("--behind-proxy", options->behind_proxy,
                  "A proxy before the gateway speaks https: take logins over http at any address");
  command
      .AddNumber("--sessions", options->gateway.sessions, 1, Gateway::kMaxSessions,
                 "Elements that are connected at a time, of all pages (default: 256, at most 1024)")
      .ValueName("COUNT");
  command.OnRight([options, &command] { CheckAll(*options, command); });
  return [options, &command] { return Serve(*options, command); };
}

}  // namespace orbelcast
