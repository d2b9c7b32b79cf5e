#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gateway/allowed_servers.h"
#include "platform/http_request.h"

namespace orbelcast {

/// A camera server that pages know by a name alone.
struct NamedServer {
  std::string name;       ///< In lower case.
  std::string origin;     ///< "http://host:port" or "https://host:port", as it is asked.
  std::string host;       ///< Of it, a numeric address of version 6 in brackets.
  std::string authority;  ///< Of it, host and port.
  std::optional<std::pair<std::string, std::string>> login;
};

/// The camera servers whose addresses and logins stay on the gateway.
class NamedServers {
 public:
  /// Servers of a file: more are a mistake.
  static constexpr std::size_t kMaxServers = 1024;
  /// Of a server's name.
  static constexpr std::size_t kMaxNameBytes = 32;
  /// Of a server's text: names in place of addresses may make it longer. A server's information has some kilobytes.
  static constexpr std::size_t kMaxServerTextBytes = 4UL * 1024 * 1024;

  /// Adds "http://USER:PASSWORD@HOST:PORT" under a name of letters, digits, "-" and "_"; login and port may be missing,
  /// and the scheme may be https. The last "@" ends the login, the first ":" in it the user; nothing in it is decoded.
  /// Returns what is wrong, without a word of `address`; nothing where it was added.
  std::optional<std::string> Add(std::string_view name, std::string_view address);
  /// Null where the address, "http://NAME" with any port and path, is of none of them.
  const NamedServer* Find(std::string_view url) const;
  /// Whether that server, as ServerRule has it, has a name here.
  bool Allow(std::string_view host, int port) const { return allowed_.Allow(host, port); }
  /// A server's text with the names in place of addresses and without passwords, of all servers, since one may lead to
  /// another; nothing of a text that is too long.
  std::string Hide(std::string text) const;
  std::vector<std::string> Names() const;
  bool Empty() const { return servers_.empty(); }

 private:
  std::map<std::string, NamedServer, std::less<>> servers_;
  AllowedServers allowed_;
};

/// Requests of pages: those to a named server go where its name leads, with its login unless the page gives one. In the
/// headers and texts that come back its name stands for its address, and "***" for its password; pictures are passed on
/// as they are.
class NamedServersHttp final : public HttpRequestFactory {
 public:
  /// `http` outlives the factory.
  NamedServersHttp(HttpRequestFactory& http, std::shared_ptr<const NamedServers> servers)
      : http_(http), servers_(std::move(servers)) {}
  std::shared_ptr<HttpRequest> Create() override;

 private:
  class Request;
  HttpRequestFactory& http_;
  const std::shared_ptr<const NamedServers> servers_;
};

}  // namespace orbelcast
